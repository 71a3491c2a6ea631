// Record files: their folders by mode, their bytes, a save that replaces
// this run's lines of the day's file and keeps those of other runs, and a
// write that replaces the file whole or leaves it as it was.
#include "drills/records.h"
#include "file_limits.h"
#include "platform/errors.h"
#include "print_texts.h"
#include "processes.h"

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

using drills::RecordLedger;

// The lines of a file, for comparing.
QByteArrayList lines(std::initializer_list<const char *> list)
{
    QByteArrayList out;
    for (const char *line : list)
        out.append(line);
    return out;
}

// Builds bytes from unsigned values, so bytes at or above 0x80 and control bytes such as CR and LF
// can be listed without narrowing warnings.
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
    // Each pair is (right folder, wrong folder), the order compared against the `right` and
    // `wrong` fields below.
    const std::pair<QString, QString> practice{"Lxdui\\", "Lxcuo\\"};
    const std::pair<QString, QString> competition{"jjdui\\", "jjcuo\\"};
    // Only the two exact titles map to folders; a trailing or leading space, a shortened title, an
    // empty string or any other text gives no folders.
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

// `name` is both the generated test name and all that PrintTo shows, so a failure names the case
// instead of dumping its bytes.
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

// Every line, the last one too, ends in CR LF; no lines give no bytes, and a character GBK cannot
// hold becomes '?'.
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

// Only the CR LF pair ends a line: a final CR LF adds no empty line, while an unterminated tail is
// kept as a last line.
TEST(recordLines, AreCutAtEachCrLf)
{
    const std::vector<std::pair<QByteArray, QByteArrayList>> cases{
        {"", {}},
        {"1+1=2\r\n", lines({"1+1=2"})},
        {"1+1=2\r\n\r\n2+2=4\r\n", lines({"1+1=2", "", "2+2=4"})},
        {"1+1=2\r\nlast", lines({"1+1=2", "last"})},
        // A lone CR or LF is a byte of its line, and comes back as it was.
        {"a\nb\rc\r\n", lines({"a\nb\rc"})},
    };
    for (const auto &[data, expected] : cases) {
        SCOPED_TRACE(data.toStdString());
        EXPECT_EQ(drills::RecordLines(data), expected);
    }
    // Writing the split lines back restores the lone CR and LF bytes, and an empty line becomes a
    // bare CR LF.
    EXPECT_EQ(drills::RecordBytes(lines({"a\nb\rc", ""})), "a\nb\rc\r\n\r\n");
}

// `now` is the file as read, `earlier` the lines this run saved last time, `saved` the lines to
// save. Per the cases, the last contiguous run equal to `earlier` is removed from `now` and
// `saved` is appended. If no such run exists, nothing is removed.
struct MergeCase {
    const char *name;
    QByteArrayList now;
    QByteArrayList earlier;
    QByteArrayList saved;
    QByteArrayList merged;
};

void PrintTo(const MergeCase &c, std::ostream *out)
{
    *out << c.name;
}

class recordMerge : public testing::TestWithParam<MergeCase> {};

TEST_P(recordMerge, ReplacesThisRunsEarlierLinesAndKeepsTheRest)
{
    const MergeCase &c = GetParam();
    EXPECT_EQ(drills::MergeRecordLines(c.now, c.earlier, c.saved), c.merged);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, recordMerge,
    testing::Values(
        MergeCase{"FirstSave", {}, {}, lines({"a", "b"}), lines({"a", "b"})},
        MergeCase{"FirstSaveOfNothing", {}, {}, {}, {}},
        MergeCase{"OwnLinesReplaced", lines({"a", "b"}), lines({"a", "b"}), lines({"c"}), lines({"c"})},
        MergeCase{"OwnLinesEmptied", lines({"a"}), lines({"a"}), {}, {}},
        MergeCase{"OthersBeforeAndAfterStay", lines({"x", "a", "b", "y"}), lines({"a", "b"}), lines({"c"}),
                  lines({"x", "y", "c"})},
        MergeCase{"OthersStayWhenOwnLinesAreEmptied", lines({"x", "a"}), lines({"a"}), {}, lines({"x"})},
        MergeCase{"NoEarlierLinesRemoveNothing", lines({"x"}), {}, lines({"c"}), lines({"x", "c"})},
        MergeCase{"OwnLinesGoneRemoveNothing", lines({"x"}), lines({"a"}), lines({"c"}), lines({"x", "c"})},
        MergeCase{"OwnLinesNoLongerInOneRunStay", lines({"a", "x", "b"}), lines({"a", "b"}), lines({"c"}),
                  lines({"a", "x", "b", "c"})},
        MergeCase{"OwnLinesCutAtTheEndStay", lines({"x", "a"}), lines({"a", "b"}), lines({"c"}),
                  lines({"x", "a", "c"})},
        MergeCase{"TheLastRunOfEqualLinesGoes", lines({"a", "x", "a", "y"}), lines({"a"}), lines({"a", "c"}),
                  lines({"a", "x", "y", "a", "c"})},
        MergeCase{"RepeatedLinesWithinOwnLines", lines({"a", "a", "a"}), lines({"a", "a"}), lines({"b"}),
                  lines({"a", "b"})},
        MergeCase{"EmptyLinesAreLines", lines({"", "x", ""}), lines({""}), lines({"c"}), lines({"", "x", "c"})}),
    [](const testing::TestParamInfo<MergeCase> &info) { return std::string(info.param.name); });
// clang-format on

class recordFile : public testing::Test {
protected:
    // Each test starts with a fresh temporary folder holding only an empty Lxdui folder; `path`
    // names a file in it that does not exist yet.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Lxdui")));
        path = dir.filePath(QStringLiteral("Lxdui/2008-5-12.txt"));
    }

    // Hidden and system entries are listed too, so any temporary file a write leaves behind shows
    // up in the comparisons.
    QStringList entries(const QString &folder) const
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    // The message of the FileError that the write throws.
    QString refusal(const QString &file, const QStringList &lines)
    {
        // Only a FileError is caught; any other exception still fails the test. A write that
        // succeeds returns a text no expected message equals.
        try {
            ledger.Write(file, lines);
        } catch (const platform::FileError &error) {
            return error.message();
        }
        return QStringLiteral("<written>");
    }

    // The expected refusal: the file in native separators, followed by the reason passed in, such
    // as the system's error text.
    static QString cannotWrite(const QString &file, const char *reason)
    {
        return QStringLiteral("无法写入文件 \"%1\"：%2").arg(QDir::toNativeSeparators(file), QLatin1String(reason));
    }

    QTemporaryDir dir;
    QString path;
    // Two lines of 7 bytes each, 14 bytes in all.
    const QByteArray old = "1+1=2\r\n2+2=4\r\n";
    // This run of the program.
    RecordLedger ledger;
};

// With no other run's lines in the file, the second save replaces all three earlier lines, and an
// empty save leaves an empty file with no stray entries.
TEST_F(recordFile, ALaterSaveOfTheDayHoldsOnlyItsOwnLines)
{
    ledger.Write(path, {"1+1=2", "2+2=4", "3+3=6"});
    ledger.Write(path, {"9-1=8"});
    EXPECT_EQ(readAll(path), "9-1=8\r\n");
    // All answers right: the wrong list's file is emptied, not kept.
    ledger.Write(path, {});
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(readAll(path), "");
    EXPECT_EQ(entries(dir.filePath(QStringLiteral("Lxdui"))), QStringList{"2008-5-12.txt"});
}

// Trace: the ledger appends 1+1=2 after the earlier line. `other` appends its two lines. The
// ledger's next save removes its own 1+1=2 and appends both of its new lines at the end. `other`'s
// empty save then removes only its two lines.
TEST_F(recordFile, ASaveKeepsTheLinesOfOtherRuns)
{
    // An earlier run of the program saved the first line; then two runs
    // save in turn.
    writeAll(path, "5+5=10\r\n");
    RecordLedger other;
    ledger.Write(path, {"1+1=2"});
    EXPECT_EQ(readAll(path), "5+5=10\r\n1+1=2\r\n");
    other.Write(path, {"7*7=49", "8*8=64"});
    ledger.Write(path, {"1+1=2", "2+2=4"});
    EXPECT_EQ(readAll(path), "5+5=10\r\n7*7=49\r\n8*8=64\r\n1+1=2\r\n2+2=4\r\n");
    other.Write(path, {});
    EXPECT_EQ(readAll(path), "5+5=10\r\n1+1=2\r\n2+2=4\r\n");
    // Each file has lines of its own.
    const QString nextDay = dir.filePath(QStringLiteral("Lxdui/2008-5-13.txt"));
    // The ledger remembers its lines per file, so a first save to another file removes nothing
    // there and leaves `path` unchanged.
    ledger.Write(nextDay, {"1+1=2"});
    EXPECT_EQ(readAll(nextDay), "1+1=2\r\n");
    EXPECT_EQ(readAll(path), "5+5=10\r\n1+1=2\r\n2+2=4\r\n");
}

TEST_F(recordFile, AFailedWriteLeavesTheLinesToReplaceAsTheyWere)
{
    // The file now holds "1+1=2\r\n", 7 bytes, so the 14-byte two-line save cannot fit under a
    // limit of 7.
    ledger.Write(path, {"1+1=2"});
    {
        // The disk takes the file's old bytes and no more.
        FileSizeLimit limit(7);
        EXPECT_THROW(ledger.Write(path, {"1+1=2", "2+2=4"}), platform::FileError);
    }
    EXPECT_EQ(readAll(path), "1+1=2\r\n");
    // The file still holds the lines of the first save, which this replaces.
    ledger.Write(path, {"3+3=6"});
    EXPECT_EQ(readAll(path), "3+3=6\r\n");
}

TEST_F(recordFile, AFileThatCannotBeReadIsNotReplacedAndTheRefusalSaysWhy)
{
    // A directory with a record file's name, made non-empty by `inner`, so it cannot be read as a
    // file.
    const QString folder = dir.filePath(QStringLiteral("Lxdui/2008-5-13.txt"));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Lxdui/2008-5-13.txt/inner")));
    writeAll(path, old);
    // Mode 0200 lets the owner write but not read.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0200), 0);
    QStringList messages;
    {
        PermissionBitsBind bind;
        // If the file still opens for reading, for example for a privileged user, the refusal
        // cannot be produced and the test is skipped.
        if (QFile(path).open(QIODevice::ReadOnly))
            GTEST_SKIP() << "permission bits do not bind this process";
        messages = {refusal(folder, {"9-1=8"}), refusal(path, {"9-1=8"})};
    }
    // Read access comes back only after both refusals are taken, so the file can then be read for
    // the byte comparison.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);
    const auto unread = [](const QString &file, const char *reason) {
        return QStringLiteral("无法写入文件 \"%1\"：读不出这个文件（%2），保存会丢掉其中的记录")
            .arg(QDir::toNativeSeparators(file), QLatin1String(reason));
    };
    // A file that cannot be read is refused rather than overwritten, since replacing it would drop
    // records the save never saw.
    EXPECT_EQ(messages, QStringList({unread(folder, "Is a directory"), unread(path, "Permission denied")}));
    EXPECT_EQ(readAll(path), old);
    EXPECT_EQ(entries(folder), QStringList{"inner"});
}

TEST_F(recordFile, RunsSavingAtOnceKeepEachOthersLastLines)
{
    // Each run saves again and again, with 0 to 3 lines, as fast as it can;
    // an earlier run's line is there from the start.
    writeAll(path, "5+5=10\r\n");
    constexpr int Runs = 4;
    constexpr int Saves = 25;
    // A save has (save + 2) % 4 lines; the last save, 24, has 26 % 4 = 2 lines, such as "3+24=0"
    // and "3+24=1" for run 3.
    const auto saved = [](int run, int save) {
        QStringList lines;
        for (int line = 0; line < (save + 2) % 4; ++line)
            lines.append(QStringLiteral("%1+%2=%3").arg(run).arg(save).arg(line));
        return lines;
    };
    const QList<int> ends = RunProcesses(Runs, [&](int run) {
        RecordLedger own;
        for (int save = 0; save < Saves; ++save)
            own.Write(path, saved(run, save));
        return true;
    });
    // Each run is a separate process; an end of 0 for every run means each finished all its saves.
    EXPECT_EQ(ends, QList<int>(Runs, 0));

    // The file holds the earlier line and each run's last save, each in one
    // piece, and nothing else.
    QStringList expected{"5+5=10"};
    for (int run = 0; run < Runs; ++run)
        expected += saved(run, Saves - 1);
    // Splitting on CR LF with empty parts skipped gives the held lines; the sorted comparison
    // checks the lines as a set, with order left out.
    const QStringList held = QString::fromLatin1(readAll(path)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QStringList sortedHeld = held;
    sortedHeld.sort();
    expected.sort();
    EXPECT_EQ(sortedHeld, expected);
    // The run number makes each line unique, so the first line's index locates the block, and
    // `mid` checks that the run's two last lines sit together.
    for (int run = 0; run < Runs; ++run) {
        const QStringList last = saved(run, Saves - 1);
        const qsizetype at = held.indexOf(last.first());
        EXPECT_EQ(held.mid(at, last.size()), last);
    }
}

TEST_F(recordFile, AMissingFolderIsAFileErrorAndNoFolderIsMade)
{
    const QString missing = dir.filePath(QStringLiteral("Lxcuo/2008-5-12.txt"));
    // The missing Lxcuo folder fails with the open error, and the write creates no folder: the
    // temporary folder still holds only Lxdui.
    EXPECT_EQ(refusal(missing, {"1+1=3"}), cannotWrite(missing, "No such file or directory"));
    EXPECT_EQ(entries(dir.path()), QStringList{"Lxdui"});
}

TEST_F(recordFile, AWriteProtectedFileIsAFileErrorAndKeepsItsBytes)
{
    writeAll(path, old);
    // Mode 0444 leaves the file readable, so only the write itself is refused.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    QString message;
    {
        PermissionBitsBind bind;
        // If the file still opens for appending, the protection does not hold for this process,
        // and the test is skipped.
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
        // The limit equals the 14 bytes of `old`, and the three new lines need 21 bytes, so the
        // write fails partway, yet the earlier file must read back unchanged.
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
    // A core limit of 0 keeps the signal's kill from leaving a core file.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    rlimit size{};
    // Only the soft size limit is lowered; the hard limit read here is kept.
    getrlimit(RLIMIT_FSIZE, &size);
    size.rlim_cur = static_cast<rlim_t>(limit);
    setrlimit(RLIMIT_FSIZE, &size);
    // With the default action, SIGXFSZ ends the process instead of letting the write fail with an
    // error.
    std::signal(SIGXFSZ, SIG_DFL);
    RecordLedger().Write(path, lines);
    // Exiting normally here makes a write that survived fail the KilledBySignal check.
    std::exit(0);
}

TEST_F(recordFileDeathTest, AKillInTheMiddleOfTheWriteLeavesTheEarlierFileWhole)
{
    // The kernel kills the writer (SIGXFSZ) when the new bytes reach the
    // size of the earlier file, between two of its writes.
    writeAll(path, old);
    // 1000 lines of 7 bytes need 7000 bytes, far past the 14-byte limit, so the kill comes in the
    // middle of the writing.
    const QStringList lines(1000, QStringLiteral("12+7=19"));
    // The child process takes the limits and the kill, so the parent keeps its own limits and can
    // then read the file.
    EXPECT_EXIT(writeUntilTheLimit(path, lines, old.size()), testing::KilledBySignal(SIGXFSZ), "");
    EXPECT_EQ(readAll(path), old);
}

} // namespace
