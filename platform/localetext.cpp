/*
 * Turns dates into locale texts, into file-safe variants, and into today's date from the
 * application's environment. It also parses plain decimal integers strictly, throwing ConvertError
 * on anything else.
 */
#include "platform/localetext.h"

#include "platform/application.h"
#include "platform/errors.h"

#include <climits>
#include <cstdint>

namespace platform {

QString DateToStr(const QDate &date, const QLocale &locale)
{
    return locale.toString(date, QLocale::ShortFormat);
}

QString DateFileText(const QDate &date, const QLocale &locale)
{
    QString text = DateToStr(date, locale);
    text.replace(QLatin1Char('/'), QLatin1Char('-'));
    text.replace(QLatin1Char('\\'), QLatin1Char('-'));
    return text;
}

QString TodayText()
{
    Environment &env = Application->environment();
    return DateToStr(env.today(), env.locale());
}

QString TodayFileText()
{
    Environment &env = Application->environment();
    return DateFileText(env.today(), env.locale());
}

QString DecimalSeparator(const QLocale &locale)
{
    const QString separator = locale.decimalPoint();
    return separator.isEmpty() ? QStringLiteral(".") : separator;
}

QString IntToStr(int value)
{
    return QString::number(value);
}

int StrToInt(const QString &text)
{
    // Blanks, a sign, then ASCII digits up to the end; the value fits 32 bits.
    const auto refuse = [&text] { throw ConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text)); };
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Only spaces are skipped, and only before the sign; a trailing blank fails the digit test
    // below.
    while (i < n && text.at(i) == QLatin1Char(' '))
        ++i;
    const bool negative = i < n && text.at(i) == QLatin1Char('-');
    if (i < n && (negative || text.at(i) == QLatin1Char('+')))
        ++i;
    // Empty text, all blanks, or a bare sign has no digits and is refused.
    if (i == n)
        refuse();
    // A negative number may reach one more than INT_MAX: "-2147483648" builds 2147483648, equal to
    // the limit, and returns INT_MIN, while "2147483648" exceeds INT_MAX and is refused. The
    // 64-bit value cannot overflow before this check.
    const std::int64_t limit = negative ? -std::int64_t{INT_MIN} : INT_MAX;
    std::int64_t value = 0;
    for (; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            refuse();
        value = value * 10 + (c - u'0');
        if (value > limit)
            refuse();
    }
    return static_cast<int>(negative ? -value : value);
}

} // namespace platform
