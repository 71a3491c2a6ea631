// Drawing questions: the same seed draws alike, the draws come in the order
// of the rules, and the questions keep the rules and their shares.
#include "drills/question.h"
#include "platform/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <ostream>
#include <utility>
#include <vector>

namespace drills {

void PrintTo(const Question &q, std::ostream *out)
{
    *out << q.First << ' ' << OperatorText(q.Kind) << ' ' << q.Second << " = " << q.Result << " (kind " << q.Kind
         << ')';
}

} // namespace drills

namespace {

using drills::Question;
using platform::Random;
using platform::SetRandSeed;

// The ranges of the range choice.
const std::vector<int> Ranges{10, 20, 50, 100, 200, 500, 1000, 5000, 10000};
const std::vector<int> Choices{drills::AddSubtract, drills::MultiplyDivide, drills::AllFour};

// What the generator gives next: equal only when it was left in the same state.
std::pair<int, int> nextDraws()
{
    const int first = Random(1000000000);
    return {first, Random(1000000000)};
}

std::vector<Question> drawMany(std::uint32_t seed, int range, int choice, int count)
{
    SetRandSeed(seed);
    std::vector<Question> questions;
    questions.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        questions.push_back(drills::DrawQuestion(range, choice));
    return questions;
}

std::vector<Question> ofKind(const std::vector<Question> &questions, int kind)
{
    std::vector<Question> found;
    for (const Question &q : questions)
        if (q.Kind == kind)
            found.push_back(q);
    return found;
}

TEST(questionRules, TheSameSeedDrawsTheSameQuestionsAndLeavesTheGeneratorAlike)
{
    // The drill seeds before every question, the exam once for a paper: a
    // drill's question is the first of an exam's paper seeded alike.
    for (const int range : {1, 10, 10000}) {
        for (const int choice : Choices) {
            for (const std::uint32_t seed : {0u, 1u, 20080512u, 0xFFFFFFFFu}) {
                SCOPED_TRACE(testing::Message() << "range " << range << ", choice " << choice << ", seed " << seed);
                SetRandSeed(seed);
                const Question drill = drills::DrawQuestion(range, choice);
                const auto afterDrill = nextDraws();
                const std::vector<Question> paper = drawMany(seed, range, choice, 100);
                const auto afterPaper = nextDraws();
                EXPECT_EQ(paper.front(), drill);
                SetRandSeed(seed);
                drills::DrawQuestion(range, choice);
                EXPECT_EQ(nextDraws(), afterDrill);
                EXPECT_EQ(drawMany(seed, range, choice, 100), paper);
                EXPECT_EQ(nextDraws(), afterPaper);
            }
        }
    }
}

TEST(questionRules, DrawInTheOrderOfTheRules)
{
    // The kind, then the first operand, then the second; a division draws
    // both again until it is exact. Replayed from the same seed, these draws
    // give the same question and leave the generator where the question did.
    for (const int range : {1, 10, 100, 10000}) {
        for (const int choice : Choices) {
            for (std::uint32_t seed = 0; seed < 500; ++seed) {
                SCOPED_TRACE(testing::Message() << "range " << range << ", choice " << choice << ", seed " << seed);
                SetRandSeed(seed);
                const Question drawn = drills::DrawQuestion(range, choice);
                const auto after = nextDraws();

                SetRandSeed(seed);
                Question replayed;
                replayed.Kind = choice == drills::AddSubtract      ? 1 + Random(2)
                                : choice == drills::MultiplyDivide ? 3 + Random(2)
                                                                   : 1 + Random(4);
                const bool belowFirst = replayed.Kind == drills::Subtraction || replayed.Kind == drills::Division;
                do {
                    replayed.First = 1 + Random(range);
                    replayed.Second = 1 + Random(belowFirst ? replayed.First : range);
                } while (replayed.Kind == drills::Division && replayed.First % replayed.Second != 0);
                ASSERT_EQ(drawn.Kind, replayed.Kind);
                ASSERT_EQ(drawn.First, replayed.First);
                ASSERT_EQ(drawn.Second, replayed.Second);
                ASSERT_EQ(nextDraws(), after);
            }
        }
    }
}

class questionRulesAtRange : public testing::TestWithParam<int> {};

TEST_P(questionRulesAtRange, EveryQuestionKeepsTheRules)
{
    const int range = GetParam();
    const std::map<int, std::vector<int>> kindsOf{{drills::AddSubtract, {drills::Addition, drills::Subtraction}},
                                                  {drills::MultiplyDivide, {drills::Multiplication, drills::Division}},
                                                  {drills::AllFour, {1, 2, 3, 4}}};
    for (const int choice : Choices) {
        for (const Question &q : drawMany(static_cast<std::uint32_t>(range), range, choice, 3000)) {
            SCOPED_TRACE(testing::PrintToString(q));
            ASSERT_TRUE(std::count(kindsOf.at(choice).begin(), kindsOf.at(choice).end(), q.Kind));
            ASSERT_GE(q.First, 1);
            ASSERT_LE(q.First, range);
            ASSERT_GE(q.Second, 1);
            const std::int64_t first = q.First;
            const std::int64_t second = q.Second;
            switch (q.Kind) {
            case drills::Addition:
                ASSERT_LE(q.Second, range);
                ASSERT_EQ(q.Result, first + second);
                break;
            case drills::Subtraction:
                ASSERT_LE(q.Second, q.First);
                ASSERT_EQ(q.Result, first - second);
                break;
            case drills::Multiplication:
                ASSERT_LE(q.Second, range);
                ASSERT_EQ(q.Result, first * second);
                break;
            case drills::Division:
                ASSERT_LE(q.Second, q.First);
                ASSERT_EQ(first % second, 0);
                ASSERT_EQ(q.Result, first / second);
                ASSERT_GE(q.Result, 1);
                break;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, questionRulesAtRange, testing::ValuesIn(Ranges));

TEST(questionRules, EachChoiceDrawsItsKindsInEqualShares)
{
    // 100,000 questions a choice: five standard deviations fit in 0.007.
    struct Shares {
        int choice;
        std::map<int, double> shares;
    };
    const std::vector<Shares> cases{{drills::AddSubtract, {{1, 0.5}, {2, 0.5}}},
                                    {drills::MultiplyDivide, {{3, 0.5}, {4, 0.5}}},
                                    {drills::AllFour, {{1, 0.25}, {2, 0.25}, {3, 0.25}, {4, 0.25}}}};
    const int count = 100000;
    for (const Shares &c : cases) {
        SCOPED_TRACE(testing::Message() << "choice " << c.choice);
        std::map<int, int> counts;
        for (const Question &q : drawMany(7, 10, c.choice, count))
            ++counts[q.Kind];
        ASSERT_EQ(counts.size(), c.shares.size());
        for (const auto &[kind, share] : c.shares)
            EXPECT_NEAR(static_cast<double>(counts[kind]) / count, share, 0.007) << "kind " << kind;
    }
}

TEST(questionRules, DivisionsAtRangeTenFollowTheRedrawOfBothOperands)
{
    // A try gives first a and second b with chance 1/10 · 1/a, and only exact
    // ones are kept: each division a ÷ b has a share proportional to 1/a.
    // 1 ÷ 1 is one in six; 7 ÷ 1 and 7 ÷ 7 are alike, and 7 ÷ 2 never comes.
    std::map<std::pair<int, int>, double> expected;
    double total = 0;
    for (int a = 1; a <= 10; ++a) {
        for (int b = 1; b <= a; ++b) {
            if (a % b == 0) {
                expected[{a, b}] = 1.0 / a;
                total += 1.0 / a;
            }
        }
    }
    for (auto &entry : expected)
        entry.second /= total;

    const std::vector<Question> divisions = ofKind(drawMany(11, 10, drills::MultiplyDivide, 240000), drills::Division);
    ASSERT_GT(divisions.size(), 110000u);
    std::map<std::pair<int, int>, int> counts;
    for (const Question &q : divisions)
        ++counts[{q.First, q.Second}];
    const auto share = [&](int a, int b) { return static_cast<double>(counts[{a, b}]) / divisions.size(); };

    EXPECT_NEAR(share(1, 1), 1.0 / 6, 0.005);
    EXPECT_NEAR(share(7, 1), share(7, 7), 0.005);
    for (int b = 2; b < 7; ++b)
        EXPECT_EQ(counts[std::make_pair(7, b)], 0) << "7 / " << b;
    // Four and a half standard deviations or more for every division.
    for (const auto &[pair, p] : expected)
        EXPECT_NEAR(share(pair.first, pair.second), p, 0.005) << pair.first << " / " << pair.second;
    for (const auto &[pair, n] : counts)
        EXPECT_TRUE(n == 0 || expected.count(pair)) << pair.first << " / " << pair.second;
}

TEST(questionRules, AboutTwentyNinePercentOfSubtractionsAtRangeTenComeToZero)
{
    // The second operand equals the first with chance 1/a for a first a:
    // (1 + 1/2 + ... + 1/10) / 10 = 0.2929.
    const std::vector<Question> subtractions =
        ofKind(drawMany(13, 10, drills::AddSubtract, 200000), drills::Subtraction);
    ASSERT_GT(subtractions.size(), 90000u);
    int zeros = 0;
    int tenMinusTen = 0;
    for (const Question &q : subtractions) {
        ASSERT_GE(q.Result, 0) << testing::PrintToString(q);
        zeros += q.Result == 0;
        tenMinusTen += q.First == 10 && q.Second == 10;
    }
    double harmonic = 0;
    for (int a = 1; a <= 10; ++a)
        harmonic += 1.0 / a;
    EXPECT_NEAR(static_cast<double>(zeros) / subtractions.size(), harmonic / 10, 0.007);
    EXPECT_GT(tenMinusTen, 0);
}

TEST(questionRules, AtRangeTenThousandOperandsReachBothEndsAndEveryResultFits)
{
    // The largest sum is 10000 + 10000 and the largest product 10000 × 10000;
    // a draw of 10000 for one operand comes once in 10,000, so 100,000 of
    // each kind see it (the chance to miss it is below 1 in 20,000).
    struct Ends {
        int kind;
        int smallestResult;
        int largestResult;
    };
    for (const Ends &e : {Ends{drills::Addition, 2, 20000}, Ends{drills::Multiplication, 1, 100000000}}) {
        SCOPED_TRACE(testing::Message() << "kind " << e.kind);
        const int choice = e.kind == drills::Addition ? drills::AddSubtract : drills::MultiplyDivide;
        const std::vector<Question> questions = ofKind(drawMany(17, 10000, choice, 210000), e.kind);
        ASSERT_GT(questions.size(), 100000u);
        int smallest = 10000;
        int largestFirst = 0;
        int largestSecond = 0;
        for (const Question &q : questions) {
            ASSERT_GE(q.Result, e.smallestResult);
            ASSERT_LE(q.Result, e.largestResult);
            smallest = std::min({smallest, q.First, q.Second});
            largestFirst = std::max(largestFirst, q.First);
            largestSecond = std::max(largestSecond, q.Second);
        }
        EXPECT_EQ(smallest, 1);
        EXPECT_EQ(largestFirst, 10000);
        EXPECT_EQ(largestSecond, 10000);
    }
}

TEST(questionRules, OperatorTextsByKind)
{
    EXPECT_STREQ(drills::OperatorText(drills::Addition), "+");
    EXPECT_STREQ(drills::OperatorText(drills::Subtraction), "-");
    EXPECT_STREQ(drills::OperatorText(drills::Multiplication), "*");
    EXPECT_STREQ(drills::OperatorText(drills::Division), "/");
}

} // namespace
