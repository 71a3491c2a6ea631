#include "tips/tipsfile.h"

#include "platform/errors.h"
#include "platform/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <atomic>

namespace tips {

namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';

QString shownPath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

[[noreturn]] void cannotRead(const QString &path)
{
    throw platform::FileError(QStringLiteral("无法打开文件 \"%1\"").arg(shownPath(path)));
}

// Without the codec the texts stay empty; the developer hears of it once.
void warnIfNoGbk(const QStringConverter &converter)
{
    static std::atomic_flag warned;
    if (!converter.isValid() && !warned.test_and_set())
        qWarning("The GBK codec is not available: tips beyond ASCII cannot be shown or saved");
}

// Decodes line after line with one decoder. A line that ends inside a
// character leaves that part behind: it never joins the next line's first byte.
class GbkLineDecoder {
public:
    GbkLineDecoder() : decoder_("GBK") { warnIfNoGbk(decoder_); }

    QString decode(const QByteArray &line)
    {
        // GBK keeps ASCII as it is, and most tips are ASCII only.
        if (std::all_of(line.cbegin(), line.cend(), [](char c) { return static_cast<uchar>(c) < 0x80; }))
            return QString::fromLatin1(line);
        QString text = decoder_.decode(line);
        decoder_.resetState();
        return text;
    }

private:
    QStringDecoder decoder_;
};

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

QString DecodeGbk(const QByteArray &bytes)
{
    return GbkLineDecoder().decode(bytes);
}

QByteArray EncodeGbk(const QString &text)
{
    QStringEncoder encoder("GBK");
    warnIfNoGbk(encoder);
    return encoder.encode(text);
}

QList<TipLine> ParseTips(const QByteArray &data)
{
    QList<QByteArray> split = SplitLines(data);
    QList<TipLine> lines;
    lines.reserve(split.size());
    GbkLineDecoder decoder;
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
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
        cannotRead(path);
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        cannotRead(path);
    return ParseTips(data);
}

void WriteTipsFile(const QString &path, const QList<TipLine> &lines)
{
    platform::WriteWholeFile(path, ComposeTips(lines));
}

} // namespace tips
