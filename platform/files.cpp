#include "platform/files.h"

#include "platform/errors.h"
#include "platform/filelock.h"
#include "platform/programfolder.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

FileError fileError(const QString &failure, const QString &path, const QString &reason)
{
    QString text = QStringLiteral("%1 \"%2\"").arg(failure, ShownPath(path));
    if (!reason.isEmpty())
        text += QStringLiteral("：") + reason;
    return FileError(text);
}

[[noreturn]] void cannotWrite(const QString &path, const QString &reason)
{
    throw WriteError(path, reason);
}

// 0 when the file at path, if there is one, could be written where it is: a
// new file renamed over it would take its place whatever its own permissions
// say. Otherwise the errno of the refusal; a folder at the path is one.
int overwriteRefusal(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? 0 : errno;
    ::close(fd);
    return 0;
}

// Writes all of data; 0, or the errno of the write that was refused. A file
// size limit first takes what fits and then refuses the rest.
int writeFully(int fd, const QByteArray &data)
{
    const char *next = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, next, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errno;
        if (written == 0)
            return EIO;
        next += written;
        left -= written;
    }
    return 0;
}

} // namespace

FileError OpenError(const QString &path, const QString &reason)
{
    return fileError(QStringLiteral("无法打开文件"), path, reason);
}

bool FileBytes::missing() const
{
    return error == ENOENT || error == ENOTDIR;
}

QString FileBytes::reason() const
{
    return error == 0 ? QString() : qt_error_string(error);
}

FileBytes ReadWholeFile(const QString &path)
{
    return ReadFileStart(path, -1);
}

FileBytes ReadFileStart(const QString &path, qsizetype most)
{
    // Not blocking: a pipe at the path gives what it has, if anything.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {{}, errno};
    FileBytes read;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        read.data.reserve(most < 0 ? static_cast<qsizetype>(st.st_size) : std::min<qsizetype>(most, st.st_size));
    char buffer[65536];
    for (;;) {
        const qsizetype wanted =
            most < 0 ? qsizetype(sizeof buffer) : std::min<qsizetype>(sizeof buffer, most - read.data.size());
        if (wanted <= 0)
            break;
        const ssize_t got = ::read(fd, buffer, size_t(wanted));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            read.error = errno; // a folder at the path gives EISDIR here
            read.data.clear();
            break;
        }
        if (got == 0)
            break;
        read.data.append(buffer, got);
    }
    ::close(fd);
    return read;
}

void RewriteWholeFile(const QString &path, const QString &holds,
                      const std::function<QByteArray(std::optional<QByteArray> now)> &change)
{
    const FolderLock lock(path);
    FileBytes now = ReadWholeFile(path);
    std::optional<QByteArray> base;
    if (!now.missing()) {
        if (now.error != 0)
            throw WriteError(path, QStringLiteral("读不出这个文件（%1），保存会丢掉其中的%2").arg(now.reason(), holds));
        base = std::move(now.data);
    }
    WriteWholeFile(path, change(std::move(base)));
}

FileError WriteError(const QString &path, const QString &reason)
{
    return fileError(QStringLiteral("无法写入文件"), path, reason);
}

void WriteWholeFile(const QString &path, const QByteArray &data)
{
    if (const int refusal = overwriteRefusal(path))
        cannotWrite(path, qt_error_string(refusal));
    // Unbuffered, and the bytes go straight to the file's handle: each write
    // that the disk refuses gives its reason at once. fsync reports what the
    // disk refuses late, which commit() would ignore.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        cannotWrite(path, file.errorString());
    int refusal = writeFully(file.handle(), data);
    if (refusal == 0 && ::fsync(file.handle()) != 0)
        refusal = errno;
    if (refusal != 0) {
        file.cancelWriting();
        cannotWrite(path, qt_error_string(refusal));
    }
    if (!file.commit())
        cannotWrite(path, file.errorString());
}

} // namespace platform
