#include "platform/localetext.h"

#include "platform/application.h"
#include "platform/errors.h"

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
    bool ok = false;
    const QString trimmed = text.trimmed();
    int value = trimmed.toInt(&ok, 10);
    if (!ok || trimmed.isEmpty())
        throw ConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

} // namespace platform
