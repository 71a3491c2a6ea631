#include "platform/programfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

namespace platform {

namespace {

// Where the system shows the program's open files by their numbers.
const QLatin1String HandleFolder("/proc/self/fd/");

// Whether Qt's file functions name exactly these bytes.
bool isUtf8Name(const QByteArray &bytes)
{
    return QFile::encodeName(QFile::decodeName(bytes)) == bytes;
}

// The bytes of a symbolic link's target; empty when there is none.
QByteArray readLink(const QByteArray &path)
{
    QByteArray target(256, Qt::Uninitialized);
    for (;;) {
        const ssize_t length = ::readlink(path.constData(), target.data(), static_cast<size_t>(target.size()));
        if (length < 0)
            return {};
        if (length < target.size()) {
            target.truncate(length);
            return target;
        }
        target.resize(target.size() * 2);
    }
}

// The bytes as text in the encoding codeset; null when they do not decode.
QString decodeIn(const QByteArray &bytes, const QByteArray &codeset)
{
    const iconv_t converter = ::iconv_open("UTF-8", codeset.constData());
    if (converter == reinterpret_cast<iconv_t>(-1))
        return {};
    QByteArray in = bytes;
    // Room for four bytes of UTF-8 a byte; a text that needs more is taken
    // for one that does not decode.
    QByteArray out(bytes.size() * 4 + 16, Qt::Uninitialized);
    char *inNext = in.data();
    size_t inLeft = static_cast<size_t>(in.size());
    char *outNext = out.data();
    size_t outLeft = static_cast<size_t>(out.size());
    const bool decoded = ::iconv(converter, &inNext, &inLeft, &outNext, &outLeft) != static_cast<size_t>(-1) &&
                         ::iconv(converter, nullptr, nullptr, &outNext, &outLeft) != static_cast<size_t>(-1);
    ::iconv_close(converter);
    if (!decoded)
        return {};
    out.truncate(outNext - out.data());
    return QString::fromUtf8(out);
}

} // namespace

QString FolderOfExecutable(const QByteArray &executablePath)
{
    const qsizetype slash = executablePath.lastIndexOf('/');
    if (slash < 0)
        return {};
    const QByteArray folder = slash == 0 ? QByteArray("/") : executablePath.left(slash);
    if (isUtf8Name(folder))
        return QFile::decodeName(folder);
    // Kept open for the program's life: every data path goes through it.
    const int handle = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return {};
    return HandleFolder + QString::number(handle);
}

QString ExecutableFolder()
{
    static const QString folder = [] {
        const QByteArray executable = readLink("/proc/self/exe");
        if (!executable.isEmpty())
            return FolderOfExecutable(executable);
        // No /proc: Qt's own search, from the command line.
        return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    }();
    return folder;
}

QString ShownPath(const QString &path)
{
    QString shown = path;
    if (path.startsWith(HandleFolder)) {
        qsizetype end = HandleFolder.size();
        while (end < path.size() && path.at(end) >= QLatin1Char('0') && path.at(end) <= QLatin1Char('9'))
            ++end;
        if (end > HandleFolder.size() && (end == path.size() || path.at(end) == QLatin1Char('/'))) {
            const QByteArray folder = readLink(QFile::encodeName(path.left(end)));
            if (!folder.isEmpty())
                shown = DecodeFileName(folder, UserCodeset()) + path.mid(end);
        }
    }
    return QDir::toNativeSeparators(shown);
}

QString DecodeFileName(const QByteArray &bytes, const QByteArray &codeset)
{
    QStringList names;
    for (const QByteArray &name : bytes.split('/')) {
        QString text = isUtf8Name(name) ? QFile::decodeName(name) : decodeIn(name, codeset);
        names.append(text.isNull() ? QString::fromUtf8(name) : text);
    }
    return names.join(QLatin1Char('/'));
}

QByteArray UserCodeset()
{
    const locale_t user = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (!user)
        return ::nl_langinfo(CODESET);
    const QByteArray codeset = ::nl_langinfo_l(CODESET, user);
    ::freelocale(user);
    return codeset;
}

} // namespace platform
