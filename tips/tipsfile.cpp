#include "tips/tipsfile.h"

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/gbk.h"

namespace tips {

namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';

} // namespace

QList<QByteArray> SplitLines(const QByteArray &data)
{
    qsizetype end = data.indexOf('\0');
    if (end < 0)
        end = data.size();
    QList<QByteArray> lines;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < end) {
        const char c = data.at(i);
        if (c != CR && c != LF) {
            ++i;
            continue;
        }
        lines.append(data.mid(start, i - start));
        ++i;
        if (c == CR && i < end && data.at(i) == LF)
            ++i;
        start = i;
    }
    if (start < end)
        lines.append(data.mid(start, end - start));
    return lines;
}

QList<TipLine> ParseTips(const QByteArray &data)
{
    QList<QByteArray> split = SplitLines(data);
    QList<TipLine> lines;
    lines.reserve(split.size());
    platform::GbkLineDecoder decoder;
    for (QByteArray &bytes : split) {
        QString text = decoder.decode(bytes);
        lines.append({std::move(bytes), std::move(text)});
    }
    return lines;
}

QByteArray ComposeTips(const QList<TipLine> &lines)
{
    QByteArray data;
    for (const TipLine &line : lines) {
        data += line.bytes;
        data += "\r\n";
    }
    return data;
}

TipLine NewTip(const QString &input)
{
    QString text = QStringLiteral("★");
    text.reserve(input.size() + 1);
    for (qsizetype i = 0; i < input.size(); ++i) {
        const QChar c = input.at(i);
        // A line break or a NUL would cut the tip short when the file is read.
        if (c == QLatin1Char(CR) || c == QLatin1Char(LF) || c.isNull()) {
            text += QLatin1Char(' ');
            if (c == QLatin1Char(CR) && i + 1 < input.size() && input.at(i + 1) == QLatin1Char(LF))
                ++i;
        } else {
            text += c;
        }
    }
    // The text is what the file will hold, so the window shows the same.
    const QByteArray bytes = EncodeGbk(text);
    return {bytes, DecodeGbk(bytes)};
}

QList<TipLine> ReadTipsFile(const QString &path)
{
    const platform::FileBytes read = platform::ReadWholeFile(path);
    if (read.error != 0)
        throw platform::OpenError(path, read.reason());
    return ParseTips(read.data);
}

QList<TipLine> AddTip(const QString &path, const QList<TipLine> &shown, const TipLine &tip)
{
    QList<TipLine> lines;
    platform::RewriteWholeFile(path, QStringLiteral("技巧"), [&](const std::optional<QByteArray> &now) {
        lines = now ? ParseTips(*now) : shown;
        lines.append(tip);
        return ComposeTips(lines);
    });
    return lines;
}

} // namespace tips
