#pragma once
// The score, for the drill and the exam alike: right answers of the questions
// counted, in points with four decimals.
#include <QString>
#include <cstdint>

namespace drills {

// Ten-thousandths of a point, 0 to 1,000,000: right ÷ counted × 100 × 10000,
// each step in 80-bit extended floating point rounded to nearest with ties
// to even, then rounded to a whole number, ties to even. counted is at least
// 1 and right from 0 to counted.
std::int64_t Score(int right, int counted);

// The score as the user reads it: whole points, then up to four decimals
// without trailing zeros after the user's decimal separator, then "分".
QString ScoreText(std::int64_t score, const QString &decimalSeparator);

} // namespace drills
