#include "platform/filelock.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

// One lock at a time in this process; a thread that holds one may take
// another.
std::recursive_mutex &processLock()
{
    static std::recursive_mutex lock;
    return lock;
}

// A folder this process has locked: the handle that holds the flock, and
// the number of locks that share it. A second flock of its own would wait
// forever.
struct HeldFolder {
    int fd;
    int locks;
};

using FolderId = std::pair<unsigned long long, unsigned long long>;

std::map<FolderId, HeldFolder> &heldFolders()
{
    static std::map<FolderId, HeldFolder> held;
    return held;
}

} // namespace

FolderLock::FolderLock(const QString &path) : thisProcess_(processLock())
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).path());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return;
    }
    device_ = st.st_dev;
    inode_ = st.st_ino;
    if (const auto held = heldFolders().find({device_, inode_}); held != heldFolders().end()) {
        ++held->second.locks;
        held_ = true;
        ::close(fd);
        return;
    }
    int locked;
    do
        locked = ::flock(fd, LOCK_EX);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        // A file system without locks: the save goes on unlocked.
        ::close(fd);
        return;
    }
    heldFolders()[{device_, inode_}] = {fd, 1};
    held_ = true;
}

FolderLock::~FolderLock()
{
    if (!held_)
        return;
    const auto held = heldFolders().find({device_, inode_});
    if (held == heldFolders().end() || --held->second.locks > 0)
        return;
    // Closing the handle releases the flock.
    ::close(held->second.fd);
    heldFolders().erase(held);
}

} // namespace platform
