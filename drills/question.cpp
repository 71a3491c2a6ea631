/*
 * Draws one arithmetic question: the kind first, among the operations the choice allows, then the
 * two operands from the range, then the result worked from them; OperatorText gives a kind's sign.
 */
#include "drills/question.h"

#include "platform/random.h"

namespace drills {

using platform::Random;

Question DrawQuestion(int range, int choice)
{
    Question q;
    // Any choice other than AddSubtract or MultiplyDivide draws from all four kinds.
    switch (choice) {
    case AddSubtract:
        q.Kind = Addition + Random(2);
        break;
    case MultiplyDivide:
        q.Kind = Multiplication + Random(2);
        break;
    default:
        q.Kind = Addition + Random(4);
        break;
    }
    switch (q.Kind) {
    case Addition:
        q.First = 1 + Random(range);
        q.Second = 1 + Random(range);
        q.Result = q.First + q.Second;
        break;
    case Subtraction:
        q.First = 1 + Random(range);
        q.Second = 1 + Random(q.First);
        q.Result = q.First - q.Second;
        break;
    case Multiplication:
        q.First = 1 + Random(range);
        q.Second = 1 + Random(range);
        q.Result = q.First * q.Second;
        break;
    // Any kind outside the first three is drawn as a division; e.g. 6 and 4 leave 2 over and are
    // drawn again, while 6 and 3 give 2.
    default:
        // Both operands anew until exact: the redraw is what shapes the
        // divisions, so a quotient drawn first would not do.
        do {
            q.First = 1 + Random(range);
            q.Second = 1 + Random(q.First);
        } while (q.First % q.Second != 0);
        q.Result = q.First / q.Second;
        break;
    }
    return q;
}

const char *OperatorText(int kind)
{
    switch (kind) {
    case Addition:
        return "+";
    case Subtraction:
        return "-";
    case Multiplication:
        return "*";
    default:
        return "/";
    }
}

} // namespace drills
