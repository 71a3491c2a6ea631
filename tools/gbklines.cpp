// gbklines: turns a UTF-8 list of lines into a GBK file with CR LF line ends.
// Usage: gbklines INPUT.txt OUTPUT
//
// Empty lines and lines starting with '#' are left out. An existing OUTPUT
// is never touched (it may hold the child's own tips): the tool then exits 0
// without output.

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>

#include <cstdio>

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "gbklines: %s\n", message.toLocal8Bit().constData());
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: gbklines INPUT.txt OUTPUT\n");
        return 2;
    }
    const QString inputPath = QFile::decodeName(argv[1]);
    const QString outputPath = QFile::decodeName(argv[2]);

    const QFileInfo outInfo(outputPath);
    if (outInfo.exists() || outInfo.isSymLink())
        return 0;

    QFile input(inputPath);
    if (!input.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1: %2").arg(inputPath, input.errorString()));
    const QByteArray raw = input.readAll();
    if (input.error() != QFileDevice::NoError)
        return fail(QStringLiteral("cannot read %1: %2").arg(inputPath, input.errorString()));

    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(raw);
    if (decoder.hasError())
        return fail(QStringLiteral("%1 is not valid UTF-8").arg(inputPath));
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    QStringEncoder encoder("GBK");
    if (!encoder.isValid())
        return fail(QStringLiteral("no GBK encoder available"));

    QByteArray out;
    int lineNo = 0;
    int written = 0;
    for (QString line : text.split(QLatin1Char('\n'))) {
        ++lineNo;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QByteArray encoded = encoder.encode(line);
        if (encoder.hasError())
            return fail(QStringLiteral("%1:%2: text has no GBK form").arg(inputPath).arg(lineNo));
        out += encoded;
        out += "\r\n";
        ++written;
    }
    if (written == 0)
        return fail(QStringLiteral("%1 has no lines to write").arg(inputPath));

    QSaveFile output(outputPath);
    if (!output.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("cannot write %1: %2").arg(outputPath, output.errorString()));
    if (output.write(out) != out.size() || !output.commit())
        return fail(QStringLiteral("cannot write %1: %2").arg(outputPath, output.errorString()));
    return 0;
}
