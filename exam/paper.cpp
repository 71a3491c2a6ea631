/*
 * Builds the exam paper's texts from plain values: a question's line, the count-down and the
 * exact-text check of a typed answer.
 */
#include "exam/paper.h"

namespace exam {

QString ExamQuestionText(const drills::Question &question)
{
    static const QString operators[] = {QStringLiteral(" + "), QStringLiteral(" - "), QStringLiteral(" × "),
                                        QStringLiteral(" ÷ ")};
    // Kind runs 1 to 4 and picks the operator by Kind - 1, so Kind 3 with 6 and 7 reads "6 × 7=".
    return QString::number(question.First) + operators[question.Kind - 1] + QString::number(question.Second) +
           QLatin1Char('=');
}

QString CountdownText(int minutesLeft, int secondTick)
{
    return QString::number(minutesLeft) + QStringLiteral(" 分") + QString::number(60 - secondTick) +
           QStringLiteral(" 秒");
}

bool AnswerIsRight(const QString &typed, int answer)
{
    return typed == QString::number(answer);
}

} // namespace exam
