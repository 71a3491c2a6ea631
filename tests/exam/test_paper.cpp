// The exam's own rules: question texts, the count-down text, right answers.
#include "exam/paper.h"
#include "platform/gbk.h"

#include <QString>
#include <gtest/gtest.h>

using namespace exam;

// Each kind of drill gets operands 12 and 4 with a result of 0. The text depends only on the kind
// and the operands, so the wrong result never shows. The 10000 × 10000 case checks that large
// operands are written out in full.
TEST(ExamQuestionText, OperandsWithSpacedSignsAndAnEqualsSign)
{
    const struct {
        int kind;
        const char *text;
    } cases[] = {
        {drills::Addition, "12 + 4="},
        {drills::Subtraction, "12 - 4="},
        {drills::Multiplication, "12 × 4="},
        {drills::Division, "12 ÷ 4="},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ExamQuestionText({c.kind, 12, 4, 0}), QString::fromUtf8(c.text)) << c.text;
    EXPECT_EQ(ExamQuestionText({drills::Multiplication, 10000, 10000, 100000000}), QStringLiteral("10000 × 10000="));
    // The signs are GBK's own.
    EXPECT_EQ(platform::EncodeGbk(ExamQuestionText({drills::Multiplication, 3, 2, 6})), QByteArray("3 \xA1\xC1 2="));
    EXPECT_EQ(platform::EncodeGbk(ExamQuestionText({drills::Division, 6, 2, 3})), QByteArray("6 \xA1\xC2 2="));
}

// The seconds are 60 less the second argument, so 1 second gone gives 59 and 0 gives "60 秒", never
// "0 秒". The minutes are printed as given, even when negative.
TEST(CountdownText, MinutesThenSixtyLessTheSecondsGone)
{
    EXPECT_EQ(CountdownText(9, 1), QStringLiteral("9 分59 秒"));
    EXPECT_EQ(CountdownText(8, 0), QStringLiteral("8 分60 秒"));
    EXPECT_EQ(CountdownText(0, 59), QStringLiteral("0 分1 秒"));
    EXPECT_EQ(CountdownText(-1, 0), QStringLiteral("-1 分60 秒"));
}

// Only the exact decimal text of the answer counts. A leading zero, a sign, a space before or
// after, a full-width digit, exponent notation and an empty string are all refused, for 0 as for
// any other answer.
TEST(AnswerIsRight, OnlyTheAnswersOwnDecimalText)
{
    const struct {
        const char *typed;
        int answer;
        bool right;
    } cases[] = {
        {"7", 7, true},
        {"07", 7, false},
        {"+7", 7, false},
        {" 7", 7, false},
        {"7 ", 7, false},
        {"７", 7, false},
        {"", 7, false},
        {"0", 0, true},
        {"00", 0, false},
        {"", 0, false},
        {"100000000", 100000000, true},
        {"1e8", 100000000, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AnswerIsRight(QString::fromUtf8(c.typed), c.answer), c.right)
            << '"' << c.typed << "\" for " << c.answer;
}
