#include "platform/files.h"

#include "platform/errors.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

[[noreturn]] void cannotWrite(const QString &path)
{
    throw WriteError(path);
}

// Whether the file at path, if there is one, could be written where it is: a
// new file renamed over it would take its place whatever its own permissions
// say. A folder at the path cannot.
bool mayOverwrite(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT;
    ::close(fd);
    return true;
}

} // namespace

FileError WriteError(const QString &path)
{
    return FileError(QStringLiteral("无法写入文件 \"%1\"").arg(QDir::toNativeSeparators(path)));
}

void WriteWholeFile(const QString &path, const QByteArray &data)
{
    if (!mayOverwrite(path))
        cannotWrite(path);
    // Unbuffered: a buffered QSaveFile writes small files only when commit()
    // flushes them, and it renames the new file into place even when that
    // flush fails.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        cannotWrite(path);
    // A short count is a refusal without an error (a file size limit); fsync
    // reports what the disk refuses late, which commit() would ignore.
    if (file.write(data) != data.size() || ::fsync(file.handle()) != 0) {
        file.cancelWriting();
        cannotWrite(path);
    }
    if (!file.commit())
        cannotWrite(path);
}

} // namespace platform
