// Writing a user's file whole: the bytes, one step, permission bits, and
// refusals that leave the old file as it was.
#include "file_limits.h"
#include "platform/errors.h"
#include "platform/files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using platform::WriteWholeFile;

namespace {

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

} // namespace
