#pragma once
// The question rules, shared by the drill and the exam: one question drawn
// from a number range and an operation choice.
namespace drills {

// Operation kinds.
constexpr int Addition = 1;
constexpr int Subtraction = 2;
constexpr int Multiplication = 3;
constexpr int Division = 4;

// Operation choices: the index of "加减", "乘除" or "综合".
constexpr int AddSubtract = 0;
constexpr int MultiplyDivide = 1;
constexpr int AllFour = 2;

struct Question {
    int Kind = 0;
    int First = 0;
    int Second = 0;
    int Result = 0;

    bool operator==(const Question &) const = default;
};

// Draws a question for a range of at least 1 and a choice of 0, 1 or 2 from
// the program's generator, without seeding it: the kind first, then the two
// operands; a division draws both operands again until it comes out exact.
Question DrawQuestion(int range, int choice);

// "+", "-", "*" or "/" by kind.
const char *OperatorText(int kind);

} // namespace drills
