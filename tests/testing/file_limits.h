#pragma once
// Files on disk for tests: read and written whole, and ways to make the file
// system refuse a write, for tests of what happens then.
#include <QByteArray>
#include <QString>

#include <linux/capability.h>
#include <signal.h>
#include <sys/resource.h>

// The file's bytes, or "<missing>" when it cannot be read.
QByteArray readAll(const QString &path);
// Replaces the file with the bytes; a failure fails the test.
void writeAll(const QString &path, const QByteArray &data);

// Lowers the process's file size limit while it lives: a write that reaches
// past the limit gets EFBIG (SIGXFSZ is ignored meanwhile), as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit savedLimit_{};
    struct sigaction savedAction_ {};
};

// Makes permission bits bind the calling thread while it lives, even under
// root: CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH leave the thread's effective
// capabilities and come back at the end. Check with a write of your own that the bits now bind; a
// system that refuses the change leaves the thread as it was.
class PermissionBitsBind {
public:
    PermissionBitsBind();
    ~PermissionBitsBind();
    PermissionBitsBind(const PermissionBitsBind &) = delete;
    PermissionBitsBind &operator=(const PermissionBitsBind &) = delete;

private:
    bool changed_ = false;
    __user_cap_data_struct saved_[_LINUX_CAPABILITY_U32S_3]{};
};
