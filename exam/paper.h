#pragma once
// The exam's own rules around the shared question rules: how a question
// reads on the paper, how the count-down reads, and when an answer is right.
#include "drills/question.h"

#include <QString>

namespace exam {

// "12 + 4=": the operands with " + ", " - ", " × " or " ÷ " between them and
// "=" after them.
QString ExamQuestionText(const drills::Question &question);

// "9 分59 秒": the minutes left, then sixty less the seconds gone in the minute.
QString CountdownText(int minutesLeft, int secondTick);

// Right only when the typed text is the answer's decimal text to the letter.
bool AnswerIsRight(const QString &typed, int answer);

} // namespace exam
