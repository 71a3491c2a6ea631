// The score of right answers of the questions counted, and its text.
#include "drills/score.h"
#include "print_texts.h"

#include <gtest/gtest.h>

namespace {

struct ScoreCase {
    int right;
    int counted;
    const char *separator;
    const char *text;
};

void PrintTo(const ScoreCase &c, std::ostream *out)
{
    *out << c.right << " of " << c.counted << " with \"" << c.separator << "\"";
}

class scoreText : public testing::TestWithParam<ScoreCase> {};

TEST_P(scoreText, IsTheShareOfRightAnswersInPointsWithFourDecimalsAtMost)
{
    const ScoreCase &c = GetParam();
    EXPECT_EQ(drills::ScoreText(drills::Score(c.right, c.counted), QString::fromUtf8(c.separator)),
              QString::fromUtf8(c.text));
}

INSTANTIATE_TEST_SUITE_P(Drill, scoreText,
                         testing::Values(ScoreCase{0, 5, ".", "0分"}, ScoreCase{5, 5, ".", "100分"},
                                         ScoreCase{7, 10, ".", "70分"}, ScoreCase{1, 8, ".", "12.5分"},
                                         ScoreCase{1, 3, ".", "33.3333分"}, ScoreCase{2, 3, ".", "66.6667分"},
                                         ScoreCase{1, 7, ".", "14.2857分"}, ScoreCase{9, 11, ".", "81.8182分"},
                                         // Ties in the last rounding go to the even neighbour.
                                         ScoreCase{1, 128, ".", "0.7812分"}, ScoreCase{3, 128, ".", "2.3438分"},
                                         // 7.34375 and 12.65625 exactly, ties that exact or double
                                         // arithmetic takes to the even neighbour; the 64-bit
                                         // steps end just below and just above them.
                                         ScoreCase{47, 640, ".", "7.3437分"}, ScoreCase{81, 640, ".", "12.6563分"},
                                         ScoreCase{1, 8, ",", "12,5分"}));

INSTANTIATE_TEST_SUITE_P(Exam, scoreText,
                         testing::Values(ScoreCase{10, 10, ".", "100分"}, ScoreCase{0, 10, ".", "0分"},
                                         ScoreCase{0, 100, ".", "0分"}, ScoreCase{1, 30, ".", "3.3333分"},
                                         ScoreCase{2, 30, ".", "6.6667分"}, ScoreCase{1, 40, ".", "2.5分"},
                                         ScoreCase{1, 70, ".", "1.4286分"}, ScoreCase{59, 60, ".", "98.3333分"},
                                         ScoreCase{99, 100, ".", "99分"}));

// Leading zeros of the decimals stay; a share below half a ten-thousandth
// of a point is 0; the largest counts still score 100 for all right.
INSTANTIATE_TEST_SUITE_P(LargeCounts, scoreText,
                         testing::Values(ScoreCase{1, 1234, ".", "0.081分"}, ScoreCase{1233, 1234, ".", "99.919分"},
                                         ScoreCase{1234, 1234, ".", "100分"}, ScoreCase{1, 20000, ".", "0.005分"},
                                         ScoreCase{1, 3000000, ".", "0分"},
                                         ScoreCase{2147483646, 2147483647, ".", "100分"},
                                         ScoreCase{2147483647, 2147483647, ".", "100分"}));

} // namespace
