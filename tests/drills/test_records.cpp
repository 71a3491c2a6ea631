// Record files: their folders by mode, their bytes, and a write that
// replaces the day's file whole or leaves it as it was.
#include "drills/records.h"
#include "file_limits.h"
#include "platform/errors.h"
#include "print_texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using drills::WriteRecordFile;

QByteArray bytes(std::initializer_list<unsigned char> list)
{
    QByteArray out;
    for (unsigned char c : list)
        out.append(static_cast<char>(c));
    return out;
}

TEST(recordFolders, AreChosenByTheExactModeTitle)
{
    struct Case {
        QString title;
        std::optional<std::pair<QString, QString>> folders;
    };
    const std::pair<QString, QString> practice{"Lxdui\\", "Lxcuo\\"};
    const std::pair<QString, QString> competition{"jjdui\\", "jjcuo\\"};
    const std::vector<Case> cases{
        {QStringLiteral("口算练习篇"), practice},      {QStringLiteral("口算竞技篇"), competition},
        {QStringLiteral("口算练习篇 "), std::nullopt}, {QStringLiteral(" 口算竞技篇"), std::nullopt},
        {QStringLiteral("口算练习"), std::nullopt},    {QString(), std::nullopt},
        {QStringLiteral("Sumbly"), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        const std::optional<drills::RecordFolders> folders = drills::RecordFoldersOf(c.title);
        ASSERT_EQ(folders.has_value(), c.folders.has_value());
        if (folders) {
            EXPECT_EQ(folders->right, c.folders->first);
            EXPECT_EQ(folders->wrong, c.folders->second);
        }
    }
    EXPECT_EQ(drills::RecordFileName(QStringLiteral("2008-5-12")), "2008-5-12.txt");
}

struct BytesCase {
    const char *name;
    QStringList lines;
    QByteArray bytes;
};

void PrintTo(const BytesCase &c, std::ostream *out)
{
    *out << c.name;
}

class recordBytes : public testing::TestWithParam<BytesCase> {};

TEST_P(recordBytes, AreEachLineInGbkAndCrLf)
{
    EXPECT_EQ(drills::RecordBytes(GetParam().lines), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, recordBytes,
    testing::Values(BytesCase{"NoLinesNoBytes", {}, ""},
                    BytesCase{"OneAnswer", {"12+7=19"}, bytes({'1', '2', '+', '7', '=', '1', '9', 0x0D, 0x0A})},
                    BytesCase{"InTheirOrder", {"9/3=3", "5-5=0", "2*3=7"}, "9/3=3\r\n5-5=0\r\n2*3=7\r\n"},
                    BytesCase{"EmptyAnswer", {"4+4="}, "4+4=\r\n"},
                    BytesCase{"EmptyLine", {"", "1+1=2"}, "\r\n1+1=2\r\n"},
                    BytesCase{"Gbk", {QStringLiteral("凑十")}, bytes({0xB4, 0xD5, 0xCA, 0xAE, 0x0D, 0x0A})},
                    BytesCase{"NotInGbkIsQuestionMark", {QStringLiteral("1😀")}, "1?\r\n"}),
    [](const testing::TestParamInfo<BytesCase> &info) { return std::string(info.param.name); });

class recordFile : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Lxdui")));
        path = dir.filePath(QStringLiteral("Lxdui/2008-5-12.txt"));
    }

    QStringList entries(const QString &folder) const
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    // The message of the FileError that the write throws.
    QString refusal(const QString &file, const QStringList &lines) const
    {
        try {
            WriteRecordFile(file, lines);
        } catch (const platform::FileError &error) {
            return error.message();
        }
        return QStringLiteral("<written>");
    }

    static QString cannotWrite(const QString &file, const char *reason)
    {
        return QStringLiteral("无法写入文件 \"%1\"：%2").arg(QDir::toNativeSeparators(file), QLatin1String(reason));
    }

    QTemporaryDir dir;
    QString path;
    const QByteArray old = "1+1=2\r\n2+2=4\r\n";
};

TEST_F(recordFile, ALaterSaveOfTheDayHoldsOnlyItsOwnLines)
{
    WriteRecordFile(path, {"1+1=2", "2+2=4", "3+3=6"});
    WriteRecordFile(path, {"9-1=8"});
    EXPECT_EQ(readAll(path), "9-1=8\r\n");
    // All answers right: the wrong list's file is emptied, not kept.
    WriteRecordFile(path, {});
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(readAll(path), "");
    EXPECT_EQ(entries(dir.filePath(QStringLiteral("Lxdui"))), QStringList{"2008-5-12.txt"});
}

TEST_F(recordFile, AMissingFolderIsAFileErrorAndNoFolderIsMade)
{
    const QString missing = dir.filePath(QStringLiteral("Lxcuo/2008-5-12.txt"));
    EXPECT_EQ(refusal(missing, {"1+1=3"}), cannotWrite(missing, "No such file or directory"));
    EXPECT_EQ(entries(dir.path()), QStringList{"Lxdui"});
}

TEST_F(recordFile, AWriteProtectedFileIsAFileErrorAndKeepsItsBytes)
{
    writeAll(path, old);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    QString message;
    {
        PermissionBitsBind bind;
        if (QFile(path).open(QIODevice::WriteOnly | QIODevice::Append))
            GTEST_SKIP() << "permission bits do not bind this process";
        message = refusal(path, {"9-1=8"});
    }
    EXPECT_EQ(message, cannotWrite(path, "Permission denied"));
    EXPECT_EQ(readAll(path), old);
    EXPECT_EQ(entries(dir.filePath(QStringLiteral("Lxdui"))), QStringList{"2008-5-12.txt"});
}

TEST_F(recordFile, BytesTheDiskRefusesAreAFileErrorAndTheEarlierFileStaysWhole)
{
    // The disk takes as many bytes as the earlier file holds, then no more.
    writeAll(path, old);
    QString message;
    {
        FileSizeLimit limit(old.size());
        message = refusal(path, {"1+1=2", "2+2=4", "3+3=6"});
    }
    EXPECT_EQ(message, cannotWrite(path, "File too large"));
    EXPECT_EQ(readAll(path), old);
    EXPECT_EQ(entries(dir.filePath(QStringLiteral("Lxdui"))), QStringList{"2008-5-12.txt"});
}

using recordFileDeathTest = recordFile;

// In the child of a death test: the file size limit at the given size with
// its signal's own action, which ends the process, and no core file.
void writeUntilTheLimit(const QString &path, const QStringList &lines, qsizetype limit)
{
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    rlimit size{};
    getrlimit(RLIMIT_FSIZE, &size);
    size.rlim_cur = static_cast<rlim_t>(limit);
    setrlimit(RLIMIT_FSIZE, &size);
    std::signal(SIGXFSZ, SIG_DFL);
    WriteRecordFile(path, lines);
    std::exit(0);
}

TEST_F(recordFileDeathTest, AKillInTheMiddleOfTheWriteLeavesTheEarlierFileWhole)
{
    // The kernel kills the writer (SIGXFSZ) when the new bytes reach the
    // size of the earlier file, between two of its writes.
    writeAll(path, old);
    const QStringList lines(1000, QStringLiteral("12+7=19"));
    EXPECT_EXIT(writeUntilTheLimit(path, lines, old.size()), testing::KilledBySignal(SIGXFSZ), "");
    EXPECT_EQ(readAll(path), old);
}

} // namespace
