#pragma once
// Dates and numbers as texts, in the user's locale.
#include <QDate>
#include <QLocale>
#include <QString>

namespace platform {

// A date in the locale's short date format.
QString DateToStr(const QDate &date, const QLocale &locale);
// The same text fit to name a file: every "/" or "\" becomes "-".
QString DateFileText(const QDate &date, const QLocale &locale);
// Today's date in the user's short format, from the environment.
QString TodayText();
QString TodayFileText();

// The user's decimal separator; a full stop where the locale has none.
QString DecimalSeparator(const QLocale &locale);

// Whole numbers as texts: decimal, no grouping. StrToInt takes blanks (U+0020),
// a sign and ASCII digits, nothing else, up to 32 bits; else it throws
// ConvertError.
QString IntToStr(int value);
int StrToInt(const QString &text);

} // namespace platform
