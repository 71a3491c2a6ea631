#pragma once
// A lock for a save that reads a user file and writes it back whole, so that
// two copies of the program never rewrite the same file from old lines.
#include <QString>

#include <mutex>

namespace platform {

// Holds an exclusive lock on the folder of the file at path while it lives:
// each other copy of the program that takes it for a file of that folder
// waits until it ends. The lock is the folder's own (flock), so no lock file
// is left behind, and it stays right when a save puts a new file in the
// old one's place.
//
// Where the folder cannot be opened or its file system takes no locks, the
// lock holds nothing and the save goes on as it would alone. Within one
// process a second lock of a folder that is held already waits for nothing:
// it holds what the first one holds.
class FolderLock {
public:
    explicit FolderLock(const QString &path);
    ~FolderLock();
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    // Whether the folder is locked against other processes.
    bool held() const { return held_; }

private:
    std::unique_lock<std::recursive_mutex> thisProcess_;
    bool held_ = false;
    unsigned long long device_ = 0;
    unsigned long long inode_ = 0;
};

} // namespace platform
