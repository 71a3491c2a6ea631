#pragma once
// Texts of the user's files, in GBK: the code page of the program's users.
#include <QByteArray>
#include <QString>
#include <QStringDecoder>

namespace platform {

QString DecodeGbk(const QByteArray &bytes);
// Characters that GBK cannot hold become "?".
QByteArray EncodeGbk(const QString &text);

// Decodes line after line with one decoder. A line that ends inside a
// character leaves that part behind: it never joins the next line's first byte.
class GbkLineDecoder {
public:
    GbkLineDecoder();
    QString decode(const QByteArray &line);

private:
    QStringDecoder decoder_;
};

} // namespace platform
