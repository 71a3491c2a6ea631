/*
 * Helpers that read and write whole files, and two guards that each save a setting when built,
 * change it, and restore it when destroyed. FileSizeLimit changes the process's soft file size
 * limit and how SIGXFSZ is handled; PermissionBitsBind changes the calling thread's effective
 * capabilities.
 */
#include "file_limits.h"

#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <sys/syscall.h>
#include <unistd.h>

QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll();
}

void writeAll(const QString &path, const QByteArray &data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(data), data.size());
}

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &savedAction_);
    getrlimit(RLIMIT_FSIZE, &savedLimit_);
    // Only the soft limit: raising it back needs no privilege.
    rlimit lowered = savedLimit_;
    lowered.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lowered);
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &savedLimit_);
    sigaction(SIGXFSZ, &savedAction_, nullptr);
}

namespace {

__user_cap_header_struct thisThread()
{
    // A pid of 0 names the calling thread, not the whole process.
    return {_LINUX_CAPABILITY_VERSION_3, 0};
}

} // namespace

PermissionBitsBind::PermissionBitsBind()
{
    __user_cap_header_struct header = thisThread();
    // If the read fails, changed_ stays false and the destructor leaves the thread alone.
    if (syscall(SYS_capget, &header, saved_) != 0)
        return;
    __user_cap_data_struct lowered[_LINUX_CAPABILITY_U32S_3];
    std::copy(std::begin(saved_), std::end(saved_), lowered);
    for (int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
        lowered[CAP_TO_INDEX(capability)].effective &= ~CAP_TO_MASK(capability);
    changed_ = syscall(SYS_capset, &header, lowered) == 0;
}

PermissionBitsBind::~PermissionBitsBind()
{
    if (!changed_)
        return;
    __user_cap_header_struct header = thisThread();
    syscall(SYS_capset, &header, saved_);
}
