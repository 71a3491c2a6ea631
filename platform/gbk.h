#pragma once
// Texts of the user's files, in GBK: the code page of the program's users.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace platform {

// Each call decodes on its own: bytes that end inside a character leave that
// part behind, and never join the bytes of the next call.
QString DecodeGbk(QByteArrayView bytes);
// Characters that GBK cannot hold become "?".
QByteArray EncodeGbk(const QString &text);

} // namespace platform
