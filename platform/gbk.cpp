#include "platform/gbk.h"

#include <QStringDecoder>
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

QString DecodeGbk(QByteArrayView bytes)
{
    // GBK keeps ASCII as it is, and most texts are ASCII only.
    if (std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return static_cast<uchar>(c) < 0x80; }))
        return QString::fromLatin1(bytes);
    QStringDecoder decoder("GBK");
    warnIfNoGbk(decoder);
    return decoder.decode(bytes);
}

QByteArray EncodeGbk(const QString &text)
{
    QStringEncoder encoder("GBK");
    warnIfNoGbk(encoder);
    return encoder.encode(text);
}

} // namespace platform
