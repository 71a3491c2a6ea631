// Reading and writing a user's file whole: the bytes, one step, permission
// bits, refusals that leave the old file as it was with the system's reason
// (a failed flush to disk among them), and the folder lock of a save that
// reads the file before it writes it.
#include "file_limits.h"
#include "platform/errors.h"
#include "platform/filelock.h"
#include "platform/files.h"
#include "processes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using platform::WriteWholeFile;

namespace {

// The errno that fsync fails with in this program, as a disk that reports a
// lost write only when asked to flush it does; 0 for the real fsync.
int fsyncFailure = 0;

} // namespace

// Every fsync of this program comes here before the system's own.
extern "C" int fsync(int fd)
{
    if (fsyncFailure != 0) {
        errno = fsyncFailure;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace {

// Makes fsync fail with an errno while it lives.
class FailingFsync {
public:
    explicit FailingFsync(int error) { fsyncFailure = error; }
    ~FailingFsync() { fsyncFailure = 0; }
    FailingFsync(const FailingFsync &) = delete;
    FailingFsync &operator=(const FailingFsync &) = delete;
};

mode_t permissionBits(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

// The message of the FileError that the write throws.
QString refusal(const QString &path, const QByteArray &data)
{
    try {
        WriteWholeFile(path, data);
    } catch (const platform::FileError &error) {
        return error.message();
    }
    return QStringLiteral("<written>");
}

// The file error for path, with the system's reason as the C locale words it.
QString cannotWrite(const QString &path, const char *reason)
{
    return QStringLiteral("无法写入文件 \"%1\"：%2").arg(QDir::toNativeSeparators(path), QLatin1String(reason));
}

class wholeFile : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("yd.qorv"));
    }

    // Everything in the folder, hidden files too: a failed write leaves no
    // new file behind.
    QStringList entries(const QString &folder) const
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    QTemporaryDir dir;
    QString path;
};

struct WriteCase {
    const char *name;
    std::optional<QByteArray> old;
    QByteArray data;
};

void PrintTo(const WriteCase &c, std::ostream *out)
{
    *out << c.name;
}

class wholeFileWrites : public wholeFile, public testing::WithParamInterface<WriteCase> {};

TEST_P(wholeFileWrites, LeaveExactlyTheNewBytesAndNothingElse)
{
    const WriteCase &c = GetParam();
    if (c.old)
        writeAll(path, *c.old);
    WriteWholeFile(path, c.data);
    EXPECT_EQ(readAll(path), c.data);
    EXPECT_EQ(entries(dir.path()), QStringList{"yd.qorv"});
}

INSTANTIATE_TEST_SUITE_P(Cases, wholeFileWrites,
                         testing::Values(WriteCase{"NewFile", std::nullopt, "new\r\n"},
                                         WriteCase{"LongerOldFile", QByteArray(100000, 'x'), "new\r\n"},
                                         WriteCase{"NoBytes", "old\r\n", ""},
                                         WriteCase{"AnyBytes", "old\r\n", QByteArray("\xA1\xEF\0\r\n\xFF", 6)},
                                         WriteCase{"LargerThanABuffer", "old\r\n", QByteArray(100000, 'n')}),
                         [](const testing::TestParamInfo<WriteCase> &info) { return std::string(info.param.name); });

TEST_F(wholeFile, ReplacesTheFileInOneStepSoALinkKeepsTheOldBytes)
{
    // Rewriting in place would change the bytes that every link shows.
    writeAll(path, "old\r\n");
    const QString other = dir.filePath(QStringLiteral("other"));
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
    WriteWholeFile(path, "new\r\n");
    EXPECT_EQ(readAll(path), "new\r\n");
    EXPECT_EQ(readAll(other), "old\r\n");
}

TEST_F(wholeFile, KeepsThePermissionBitsOfTheFile)
{
    for (const mode_t bits : {0600, 0640, 0664}) {
        SCOPED_TRACE(bits);
        writeAll(path, "old\r\n");
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), bits), 0);
        WriteWholeFile(path, "new\r\n");
        EXPECT_EQ(permissionBits(path), bits);
    }
}

class wholeFileRefusedBytes : public wholeFile, public testing::WithParamInterface<qsizetype> {};

TEST_P(wholeFileRefusedBytes, AreAFileErrorAndKeepTheOldFile)
{
    // The disk takes 10 bytes of the new file and refuses the rest, as a full
    // disk does; the old file is as long.
    const QByteArray old = "old tips\r\n";
    writeAll(path, old);
    QString message;
    {
        FileSizeLimit limit(old.size());
        message = refusal(path, QByteArray(GetParam(), 'n'));
    }
    EXPECT_EQ(message, cannotWrite(path, "File too large"));
    EXPECT_EQ(readAll(path), old);
    EXPECT_EQ(entries(dir.path()), QStringList{"yd.qorv"});
}

// A few bytes, which a buffered writer would hold until its last flush, and
// more than such a buffer.
INSTANTIATE_TEST_SUITE_P(Sizes, wholeFileRefusedBytes, testing::Values(100, 100000));

TEST_F(wholeFile, AFlushToDiskThatFailsIsAFileErrorAndKeepsTheOldFile)
{
    // The disk takes the bytes and tells of their loss only at the flush.
    const struct {
        int error;
        const char *reason;
    } cases[] = {{EIO, "Input/output error"}, {ENOSPC, "No space left on device"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reason);
        writeAll(path, "old\r\n");
        QString message;
        {
            const FailingFsync failing(c.error);
            message = refusal(path, "new\r\n");
        }
        EXPECT_EQ(message, cannotWrite(path, c.reason));
        EXPECT_EQ(readAll(path), "old\r\n");
        EXPECT_EQ(entries(dir.path()), QStringList{"yd.qorv"});
    }
}

TEST_F(wholeFile, APlaceThatCannotTakeTheFileIsAFileErrorAndChangesNothing)
{
    // The folder is missing; or a folder, not empty, is at the file's path.
    const QString noFolder = dir.filePath(QStringLiteral("database/yd.qorv"));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("yd.qorv/inner")));
    EXPECT_EQ(refusal(noFolder, "new\r\n"), cannotWrite(noFolder, "No such file or directory"));
    EXPECT_EQ(refusal(path, "new\r\n"), cannotWrite(path, "Is a directory"));
    EXPECT_EQ(entries(dir.path()), QStringList{"yd.qorv"});
    EXPECT_EQ(entries(path), QStringList{"inner"});
}

TEST_F(wholeFile, PermissionBitsThatForbidTheWriteAreAFileErrorAndChangeNothing)
{
    // A read-only folder with a writable file, and a write-protected file in
    // a writable folder: a new file renamed over it would replace it.
    const QString readOnly = dir.filePath(QStringLiteral("readonly"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("readonly")));
    const QString inReadOnly = readOnly + QStringLiteral("/yd.qorv");
    writeAll(inReadOnly, "old\r\n");
    writeAll(path, "old\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(readOnly).constData(), 0555), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);

    QStringList messages;
    {
        PermissionBitsBind bind;
        QFile probe(readOnly + QStringLiteral("/probe"));
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            ASSERT_EQ(::chmod(QFile::encodeName(readOnly).constData(), 0755), 0);
            GTEST_SKIP() << "permission bits do not bind this process";
        }
        messages = {refusal(inReadOnly, "new\r\n"), refusal(path, "new\r\n")};
    }
    ASSERT_EQ(::chmod(QFile::encodeName(readOnly).constData(), 0755), 0);
    EXPECT_EQ(messages,
              QStringList({cannotWrite(inReadOnly, "Permission denied"), cannotWrite(path, "Permission denied")}));
    EXPECT_EQ(readAll(inReadOnly), "old\r\n");
    EXPECT_EQ(entries(readOnly), QStringList{"yd.qorv"});
    EXPECT_EQ(readAll(path), "old\r\n");
    EXPECT_EQ(permissionBits(path), 0444u);
}

TEST_F(wholeFile, AFileThatCannotBeReadGivesTheSystemsReason)
{
    const QString inMissingFolder = dir.filePath(QStringLiteral("database/yd.qorv"));
    const QString underAFile = dir.filePath(QStringLiteral("plain/yd.qorv"));
    const QString folderInItsPlace = dir.filePath(QStringLiteral("folder"));
    const QString unreadable = dir.filePath(QStringLiteral("unreadable"));
    writeAll(dir.filePath(QStringLiteral("plain")), "x");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    writeAll(unreadable, "secret\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(unreadable).constData(), 0200), 0);

    struct Case {
        QString path;
        bool missing;
        const char *reason;
    };
    std::vector<Case> cases{
        {path, true, "No such file or directory"},
        {inMissingFolder, true, "No such file or directory"},
        {underAFile, true, "Not a directory"},
        {folderInItsPlace, false, "Is a directory"},
    };
    const PermissionBitsBind bind;
    if (!QFile(unreadable).open(QIODevice::ReadOnly))
        cases.push_back({unreadable, false, "Permission denied"});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const platform::FileBytes read = platform::ReadWholeFile(c.path);
        EXPECT_NE(read.error, 0);
        EXPECT_EQ(read.missing(), c.missing);
        EXPECT_EQ(read.reason(), QLatin1String(c.reason));
        EXPECT_TRUE(read.data.isEmpty());
        EXPECT_EQ(platform::OpenError(c.path, read.reason()).message(),
                  QStringLiteral("无法打开文件 \"%1\"：%2").arg(QDir::toNativeSeparators(c.path), c.reason));
    }
}

TEST_F(wholeFile, ReadsEveryByte)
{
    for (const QByteArray &data : {QByteArray(), QByteArray("\xA1\xEF\0\r\n\xFF", 6), QByteArray(200000, 'n')}) {
        writeAll(path, data);
        const platform::FileBytes read = platform::ReadWholeFile(path);
        EXPECT_EQ(read.error, 0);
        EXPECT_FALSE(read.missing());
        EXPECT_EQ(read.data, data);
    }
}

// The bytes that a rewrite hands on, or "<none>"; and its failure.
struct Rewrite {
    QByteArray seen = "<not asked>";
    QString failure;
};

Rewrite rewrite(const QString &path, const QByteArray &data)
{
    Rewrite done;
    try {
        platform::RewriteWholeFile(path, QStringLiteral("技巧"), [&](const std::optional<QByteArray> &now) {
            done.seen = now.value_or("<none>");
            return data;
        });
    } catch (const platform::FileError &error) {
        done.failure = error.message();
    }
    return done;
}

TEST_F(wholeFile, ARewriteStartsFromTheBytesThereNow)
{
    Rewrite done = rewrite(path, "one\r\n");
    EXPECT_EQ(done.seen, "<none>");
    EXPECT_EQ(done.failure, "");
    EXPECT_EQ(readAll(path), "one\r\n");

    done = rewrite(path, "one\r\ntwo\r\n");
    EXPECT_EQ(done.seen, "one\r\n");
    EXPECT_EQ(readAll(path), "one\r\ntwo\r\n");
    EXPECT_EQ(entries(dir.path()), QStringList{"yd.qorv"});

    // A missing folder: nothing to start from, and the write's own failure.
    const QString noFolder = dir.filePath(QStringLiteral("database/yd.qorv"));
    done = rewrite(noFolder, "one\r\n");
    EXPECT_EQ(done.seen, "<none>");
    EXPECT_EQ(done.failure, cannotWrite(noFolder, "No such file or directory"));
}

TEST_F(wholeFile, AFileThatCannotBeReadIsNotRewrittenAndTheRefusalSaysWhy)
{
    // A folder in the file's place, and a file that only its owner may
    // write: either would lose what it holds.
    const QString folder = dir.filePath(QStringLiteral("folder"));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("folder/inner")));
    writeAll(path, "old\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0200), 0);
    Rewrite intoFolder;
    Rewrite unreadable;
    {
        const PermissionBitsBind bind;
        if (QFile(path).open(QIODevice::ReadOnly))
            GTEST_SKIP() << "permission bits do not bind this process";
        intoFolder = rewrite(folder, "new\r\n");
        unreadable = rewrite(path, "new\r\n");
    }
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);
    const auto refusal = [](const QString &file, const char *reason) {
        return QStringLiteral("无法写入文件 \"%1\"：读不出这个文件（%2），保存会丢掉其中的技巧")
            .arg(QDir::toNativeSeparators(file), QLatin1String(reason));
    };
    EXPECT_EQ(intoFolder.failure, refusal(folder, "Is a directory"));
    EXPECT_EQ(unreadable.failure, refusal(path, "Permission denied"));
    EXPECT_EQ(intoFolder.seen, "<not asked>");
    EXPECT_EQ(unreadable.seen, "<not asked>");
    EXPECT_EQ(readAll(path), "old\r\n");
    EXPECT_EQ(entries(folder), QStringList{"inner"});
    EXPECT_EQ(entries(dir.path()), (QStringList{"folder", "yd.qorv"}));
}

// Whether another handle of the folder can take its flock now.
bool folderIsFree(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

TEST_F(wholeFile, AFolderLockHoldsTheFolderUntilItsLastLockEnds)
{
    // The second lock of this process nests in the first at once; a lock
    // that waited for its own process would never end, so it runs in a
    // process of its own with a time limit.
    const QList<int> ends = RunProcesses(
        1,
        [&](int) {
            bool ok = folderIsFree(dir.path());
            {
                const platform::FolderLock outer(path);
                ok = ok && outer.held() && !folderIsFree(dir.path());
                {
                    const platform::FolderLock inner(dir.filePath(QStringLiteral("other")));
                    ok = ok && inner.held() && !folderIsFree(dir.path());
                }
                ok = ok && !folderIsFree(dir.path());
            }
            return ok && folderIsFree(dir.path());
        },
        60000);
    EXPECT_EQ(ends, QList<int>{0});
    // No lock file is left behind.
    EXPECT_EQ(entries(dir.path()), QStringList{});
}

TEST_F(wholeFile, AFolderLockOfAMissingFolderHoldsNothingAndMakesNothing)
{
    const platform::FolderLock lock(dir.filePath(QStringLiteral("database/yd.qorv")));
    EXPECT_FALSE(lock.held());
    EXPECT_EQ(entries(dir.path()), QStringList{});
}

} // namespace
