#include "platform/gbk.h"

#include <QStringEncoder>
#include <algorithm>
#include <atomic>

namespace platform {

namespace {

// Without the codec the texts stay empty; the developer hears of it once.
void warnIfNoGbk(const QStringConverter &converter)
{
    static std::atomic_flag warned;
    if (!converter.isValid() && !warned.test_and_set())
        qWarning("The GBK codec is not available: texts beyond ASCII cannot be read or written");
}

} // namespace

GbkLineDecoder::GbkLineDecoder() : decoder_("GBK")
{
    warnIfNoGbk(decoder_);
}

QString GbkLineDecoder::decode(const QByteArray &line)
{
    // GBK keeps ASCII as it is, and most lines are ASCII only.
    if (std::all_of(line.cbegin(), line.cend(), [](char c) { return static_cast<uchar>(c) < 0x80; }))
        return QString::fromLatin1(line);
    QString text = decoder_.decode(line);
    decoder_.resetState();
    return text;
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

} // namespace platform
