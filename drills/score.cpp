#include "drills/score.h"

#include <cmath>
#include <limits>

namespace drills {

// The steps are rounded to a 64-bit significand: the x86 extended format.
static_assert(std::numeric_limits<long double>::digits == 64, "the score needs 80-bit extended floating point");

std::int64_t Score(int right, int counted)
{
    // volatile: each step is rounded on its own, as the rule says, and no
    // step is folded into another.
    volatile long double q = static_cast<long double>(right) / static_cast<long double>(counted);
    q = q * 100.0L;
    q = q * 10000.0L;
    // The rounding mode is to nearest, ties to even, unless someone changed it.
    return static_cast<std::int64_t>(std::llrint(q));
}

QString ScoreText(std::int64_t score, const QString &decimalSeparator)
{
    QString text = QString::number(score / 10000);
    const std::int64_t fraction = score % 10000;
    if (fraction != 0) {
        QString digits = QStringLiteral("%1").arg(fraction, 4, 10, QLatin1Char('0'));
        while (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        text += decimalSeparator + digits;
    }
    return text + QStringLiteral("分");
}

} // namespace drills
