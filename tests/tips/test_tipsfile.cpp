// The tips file: lines, GBK, byte-exact rewrites, new tips, failures with
// their reasons, and copies of the program saving tips at once.
#include "file_limits.h"
#include "platform/errors.h"
#include "processes.h"
#include "tips/tipsfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using tips::TipLines;

namespace {

// Bytes above 0x7F written as unsigned values, so the tables need no narrowing casts to char.
QByteArray bytes(std::initializer_list<unsigned char> list)
{
    QByteArray out;
    for (unsigned char c : list)
        out.append(static_cast<char>(c));
    return out;
}

// The decoded text of each line in order, for comparing with plain string lists.
QStringList textsOf(const TipLines &lines)
{
    QStringList texts;
    for (qsizetype i = 0; i < lines.size(); ++i)
        texts.append(lines.text(i));
    return texts;
}

// One parsing case: the file bytes, the decoded texts expected, and the bytes ComposeTips should
// write back.
struct LinesCase {
    const char *name;
    QByteArray data;
    QStringList texts;
    QByteArray rewrite;
};

// Names the case in test listings.
void PrintTo(const LinesCase &c, std::ostream *out)
{
    *out << c.name;
}

class tipsFileLines : public testing::TestWithParam<LinesCase> {};

// Every case parses, decodes, rewrites, and re-parses its own rewrite to the same lines.
TEST_P(tipsFileLines, ReadsLinesAndRewritesThemWithCrLf)
{
    const LinesCase &c = GetParam();
    QByteArray data = c.data;
    const TipLines lines = tips::ParseTips(data);
    EXPECT_EQ(textsOf(lines), c.texts);
    EXPECT_EQ(tips::ComposeTips(lines), c.rewrite);
    // The rewrite reads back as the same lines, and the bytes read stay as
    // they were where they are shared.
    EXPECT_EQ(tips::ParseTips(tips::ComposeTips(lines)), lines);
    // ParseTips takes a non-const copy; the input must be unchanged after parsing.
    EXPECT_EQ(data, c.data);
}

// The rules the cases pin down: CR, LF and CR LF each end one line, LF then CR is two ends, CR CR
// LF is CR then CR LF, an empty line is a tip, a last line without an end gets CR LF, and a NUL
// ends all text, so a NUL first gives no lines at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, tipsFileLines,
    // clang-format off
    testing::Values(
        LinesCase{"Empty", "", {}, ""},
        LinesCase{"CrLf", "a\r\nbb\r\n", {"a", "bb"}, "a\r\nbb\r\n"},
        LinesCase{"LoneLf", "a\nbb\n", {"a", "bb"}, "a\r\nbb\r\n"},
        LinesCase{"LoneCr", "a\rbb\r", {"a", "bb"}, "a\r\nbb\r\n"},
        LinesCase{"MixedEnds", "a\r\nb\nc\rd", {"a", "b", "c", "d"}, "a\r\nb\r\nc\r\nd\r\n"},
        LinesCase{"LoneEndAfterCrLfs", "a\r\nbb\r\nc\nd\r\n", {"a", "bb", "c", "d"}, "a\r\nbb\r\nc\r\nd\r\n"},
        LinesCase{"LoneEndOnTheLastLine", "a\r\nbb\n", {"a", "bb"}, "a\r\nbb\r\n"},
        LinesCase{"LastLineWithoutEnd", "a\r\nlast", {"a", "last"}, "a\r\nlast\r\n"},
        LinesCase{"OnlyALineEnd", "\r\n", {""}, "\r\n"},
        LinesCase{"EmptyLinesAreTips", "a\r\n\r\n\nb\r\n", {"a", "", "", "b"}, "a\r\n\r\n\r\nb\r\n"},
        LinesCase{"LfThenCrIsTwoEnds", "a\n\rb", {"a", "", "b"}, "a\r\n\r\nb\r\n"},
        LinesCase{"CrCrLf", "a\r\r\nb", {"a", "", "b"}, "a\r\n\r\nb\r\n"},
        LinesCase{"TextEndsAtNul", QByteArray("a\r\nb\0c\r\nd\r\n", 11), {"a", "b"}, "a\r\nb\r\n"},
        LinesCase{"NulFirst", QByteArray("\0a\r\n", 4), {}, ""},
        LinesCase{"SpacesKept", "  a b  \r\n", {"  a b  "}, "  a b  \r\n"},
        LinesCase{"Markup", "<b>x</b>\r\n", {"<b>x</b>"}, "<b>x</b>\r\n"},
        LinesCase{"Gbk",
                  bytes({0xB4, 0xD5, 0xCA, 0xAE, 0x0D, 0x0A, 0xA1, 0xEF, 0x61, 0x62, 0x63, 0x0A}),
                  {QString::fromUtf8("凑十"), QString::fromUtf8("★abc")},
                  bytes({0xB4, 0xD5, 0xCA, 0xAE, 0x0D, 0x0A, 0xA1, 0xEF, 0x61, 0x62, 0x63, 0x0D, 0x0A})}),
    // clang-format on
    [](const testing::TestParamInfo<LinesCase> &info) { return std::string(info.param.name); });

TEST(tipsFile, LinesThatAreNotGbkAreWrittenBackByteForByte)
{
    // A lead byte with a bad trail byte, a lone lead byte at the end of a
    // line, and 0xFF, which no GBK character uses.
    const QByteArray data = bytes({0x81, 0x20, 0x61, 0x0A, 0x62, 0xB4, 0x0D, 0x0A, 0xFF, 0xFE, 0x31});
    // Lines split at their ends before any decoding, so each keeps its own bytes, including
    // invalid ones.
    const TipLines lines = tips::ParseTips(data);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.bytes(0).toByteArray(), bytes({0x81, 0x20, 0x61}));
    EXPECT_EQ(lines.bytes(1).toByteArray(), bytes({0x62, 0xB4}));
    EXPECT_EQ(lines.bytes(2).toByteArray(), bytes({0xFF, 0xFE, 0x31}));
    // The space after the bad lead byte survives as text, so the invalid lead does not swallow its
    // trail.
    EXPECT_TRUE(lines.text(0).endsWith(QLatin1String(" a")));
    EXPECT_EQ(tips::ComposeTips(lines),
              bytes({0x81, 0x20, 0x61, 0x0D, 0x0A, 0x62, 0xB4, 0x0D, 0x0A, 0xFF, 0xFE, 0x31, 0x0D, 0x0A}));
}

TEST(tipsFile, ALineEndingInsideACharacterLeavesTheNextLineWhole)
{
    // 0xB4 begins a two-byte character, which "A" (0x41) or 0xB4 could end.
    const QByteArray data = bytes({0x62, 0xB4, 0x0D, 0x0A, 0x41, 0x42, 0x0A, 0xB4, 0x0A, 0xB4, 0xD5, 0x0A});
    // Each line decodes alone: the 0xB4 before CR LF and the 0xB4 before LF are not joined with
    // the next line's first byte, and the last line's two bytes form one character.
    const TipLines lines = tips::ParseTips(data);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines.text(0), tips::DecodeGbk(bytes({0x62, 0xB4})));
    EXPECT_EQ(lines.text(1), "AB");
    EXPECT_EQ(lines.text(2), tips::DecodeGbk(bytes({0xB4})));
    EXPECT_EQ(lines.text(3), QString::fromUtf8("凑"));
}

struct NewTipCase {
    const char *name;
    QString input;
    QByteArray bytes;
};

// Names the case in test listings.
void PrintTo(const NewTipCase &c, std::ostream *out)
{
    *out << c.name;
}

class tipsNewTip : public testing::TestWithParam<NewTipCase> {};

TEST_P(tipsNewTip, AreTheStarAndTheInputInGbkOnOneLine)
{
    const NewTipCase &c = GetParam();
    // NewTip gives the star's two bytes, then the input in GBK, with no line end.
    const QByteArray tip = tips::NewTip(c.input);
    EXPECT_EQ(tip, c.bytes);
    // The file gives the tip back whole.
    TipLines one;
    one.append(tip);
    // Composed and parsed again, the tip must come back as one line with the same bytes, so NewTip
    // leaves no line end or NUL in it.
    const TipLines read = tips::ParseTips(tips::ComposeTips(one));
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read.bytes(0).toByteArray(), tip);
}

// CR LF counts as one break, and CR or LF alone as one each: "a\n\n\r\r\nb" holds \n, \n, \r and
// \r\n, four blanks; a character GBK lacks becomes "?".
INSTANTIATE_TEST_SUITE_P(
    Cases, tipsNewTip,
    testing::Values(
        NewTipCase{"Ascii", "abc", bytes({0xA1, 0xEF, 0x61, 0x62, 0x63})},
        NewTipCase{"SpacesOnly", "  ", bytes({0xA1, 0xEF, 0x20, 0x20})},
        NewTipCase{"Chinese", QString::fromUtf8("凑十"), bytes({0xA1, 0xEF, 0xB4, 0xD5, 0xCA, 0xAE})},
        NewTipCase{"EachLineBreakIsOneBlank", "a\r\nb\rc\nd", bytes({0xA1, 0xEF, 'a', ' ', 'b', ' ', 'c', ' ', 'd'})},
        NewTipCase{"BreaksInARow", "a\n\n\r\r\nb", bytes({0xA1, 0xEF, 'a', ' ', ' ', ' ', ' ', 'b'})},
        NewTipCase{"BreakAtTheEnds", "\r\na\n", bytes({0xA1, 0xEF, ' ', 'a', ' '})},
        NewTipCase{"EachNulIsOneBlank", QString::fromUtf8("a\0b\0\0", 5), bytes({0xA1, 0xEF, 'a', ' ', 'b', ' ', ' '})},
        NewTipCase{"NotInGbkBecomesQuestionMark", QString::fromUtf8("a😀b"), bytes({0xA1, 0xEF, 'a', '?', 'b'})}),
    [](const testing::TestParamInfo<NewTipCase> &info) { return std::string(info.param.name); });

// A temporary folder with the tips path directly in it, without the database folder the window
// uses.
class tipsFileOnDisk : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("yd.qorv"));
    }

    QTemporaryDir dir;
    QString path;
};

TEST_F(tipsFileOnDisk, AddingATipKeepsEveryOldByteAndEndsWithTheNewLine)
{
    const QByteArray old = QByteArray("one\nbad ") + bytes({0x81, 0x7F}) + QByteArray("\rlast");
    writeAll(path, old);
    // Reading then adding rewrites the file: every line end becomes CR LF, the invalid bytes stay,
    // "last" gets its CR LF, and the new tip follows.
    const TipLines written = tips::AddTip(path, tips::ReadTipsFile(path), tips::NewTip(QStringLiteral("abc")));
    EXPECT_EQ(readAll(path), QByteArray("one\r\nbad ") + bytes({0x81, 0x7F}) + QByteArray("\r\nlast\r\n") +
                                 bytes({0xA1, 0xEF, 0x61, 0x62, 0x63, 0x0D, 0x0A}));
    // AddTip returns the lines the file now holds, the same as reading it back.
    EXPECT_EQ(written, tips::ReadTipsFile(path));
}

TEST_F(tipsFileOnDisk, ANewTipGoesAfterTheTipsTheFileHoldsNowNotThoseShown)
{
    // Another copy of the program saved "two" after these lines were read.
    writeAll(path, "one\r\ntwo\r\n");
    // The tips shown hold only "one", but the file already holds two lines; the new tip goes after
    // both.
    const TipLines written = tips::AddTip(path, tips::ParseTips("one\r\n"), tips::NewTip(QStringLiteral("abc")));
    const QByteArray expected = QByteArray("one\r\ntwo\r\n") + bytes({0xA1, 0xEF, 0x61, 0x62, 0x63, 0x0D, 0x0A});
    EXPECT_EQ(readAll(path), expected);
    // The returned lines are those written, so a caller can show them and pass them as the next
    // save's tips.
    EXPECT_EQ(written, tips::ParseTips(expected));
}

TEST_F(tipsFileOnDisk, WithoutAFileTheNewTipGoesAfterTheTipsShown)
{
    // The first save creates the file; a file removed since the opening
    // loses none of the tips on show.
    tips::AddTip(path, {}, tips::NewTip(QStringLiteral("abc")));
    EXPECT_EQ(readAll(path), bytes({0xA1, 0xEF, 0x61, 0x62, 0x63, 0x0D, 0x0A}));
    ASSERT_TRUE(QFile::remove(path));
    tips::AddTip(path, tips::ParseTips("one\r\n"), tips::NewTip(QStringLiteral("abc")));
    EXPECT_EQ(readAll(path), QByteArray("one\r\n") + bytes({0xA1, 0xEF, 0x61, 0x62, 0x63, 0x0D, 0x0A}));
}

TEST_F(tipsFileOnDisk, TheFirstTipsAreTheLinesThatEndWithinTheFirstBytes)
{
    // The file is 15 bytes: "one", CR LF, "two", CR LF, then "three" without an end.
    writeAll(path, "one\r\ntwo\r\nthree");
    const struct {
        qsizetype bytes;
        QStringList texts;
    } cases[] = {
        {3, {}},                        // the first line goes on beyond
        {5, {"one"}},                   // its CR LF within
        {9, {"one"}},                   // "two" is cut
        {12, {"one", "two"}},           // "three" has only begun
        {15, {"one", "two"}},           // "three" may go on beyond
        {100, {"one", "two", "three"}}, // the whole file
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes);
        // At 9 bytes the CR after "two" is the last byte read, and the line still does not count;
        // at 100, past the file's end, the unfinished "three" counts.
        EXPECT_EQ(textsOf(tips::ReadTipsStart(path, c.bytes)), c.texts);
    }
    // A missing file or a folder gives no tips and no error.
    EXPECT_TRUE(tips::ReadTipsStart(dir.filePath(QStringLiteral("none")), 100).isEmpty());
    EXPECT_TRUE(tips::ReadTipsStart(dir.path(), 100).isEmpty()) << "a folder";
}

TEST_F(tipsFileOnDisk, EmptyFileHasNoTips)
{
    writeAll(path, "");
    EXPECT_TRUE(tips::ReadTipsFile(path).isEmpty());
}

TEST_F(tipsFileOnDisk, AFileThatCannotBeReadIsAFileErrorWithTheReason)
{
    const QString missing = dir.filePath(QStringLiteral("database/yd.qorv"));
    // The reasons come untranslated from the system, and the message has no final period.
    const auto cannotOpen = [](const QString &file, const char *reason) {
        return QStringLiteral("无法打开文件 \"%1\"：%2").arg(QDir::toNativeSeparators(file), QLatin1String(reason));
    };
    struct Case {
        QString path;
        QString message;
    };
    std::vector<Case> cases{
        {path, cannotOpen(path, "No such file or directory")},
        {missing, cannotOpen(missing, "No such file or directory")},
        {dir.path(), cannotOpen(dir.path(), "Is a directory")},
    };
    const QString unreadable = dir.filePath(QStringLiteral("unreadable"));
    writeAll(unreadable, "one\r\n");
    // 0200 leaves the owner only the right to write.
    ASSERT_EQ(::chmod(QFile::encodeName(unreadable).constData(), 0200), 0);
    const PermissionBitsBind bind;
    // The unreadable case is checked only if the file really cannot be opened for reading, where
    // the owner's missing read bit is ignored.
    if (!QFile(unreadable).open(QIODevice::ReadOnly))
        cases.push_back({unreadable, cannotOpen(unreadable, "Permission denied")});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        try {
            tips::ReadTipsFile(c.path);
            ADD_FAILURE() << "no error";
        } catch (const platform::FileError &error) {
            EXPECT_EQ(error.message(), c.message);
        }
    }
}

TEST_F(tipsFileOnDisk, ADiskThatRefusesTheNewTipKeepsTheOldTips)
{
    writeAll(path, "one\r\ntwo\r\n");
    {
        // The disk takes the first line and refuses the rest.
        FileSizeLimit limit(5);
        // The write fails with a FileError; the expectation below requires the old bytes unchanged
        // after it.
        EXPECT_THROW(tips::AddTip(path, {}, tips::NewTip(QStringLiteral("abc"))), platform::FileError);
    }
    EXPECT_EQ(readAll(path), "one\r\ntwo\r\n");
}

TEST_F(tipsFileOnDisk, FailedSaveIsAFileErrorWithTheReasonAndChangesNothing)
{
    // The folder is missing; or the file's place is taken by a folder that
    // holds something, which cannot be read either.
    const QString noFolder = dir.filePath(QStringLiteral("database/yd.qorv"));
    // A folder holding a folder takes the file's place, so reading it fails with "Is a directory".
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("yd.qorv/inner")));
    const QString shown = QDir::toNativeSeparators(path);
    // A missing folder gives the write error with its reason; an unreadable file in place gives
    // the refusal, which names the read's reason.
    const std::vector<std::pair<QString, QString>> cases{
        {noFolder,
         QStringLiteral("无法写入文件 \"%1\"：No such file or directory").arg(QDir::toNativeSeparators(noFolder))},
        {path,
         QStringLiteral("无法写入文件 \"%1\"：读不出这个文件（Is a directory），保存会丢掉其中的技巧").arg(shown)},
    };
    for (const auto &[bad, message] : cases) {
        SCOPED_TRACE(bad.toStdString());
        try {
            tips::AddTip(bad, tips::ParseTips("one\r\n"), tips::NewTip(QStringLiteral("abc")));
            ADD_FAILURE() << "no error";
        } catch (const platform::FileError &error) {
            EXPECT_EQ(error.message(), message);
        }
    }
    // Neither failure created the file, the folder in its place stays with its content, and no
    // file was left in the temporary folder.
    EXPECT_FALSE(QFile::exists(noFolder));
    EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_TRUE(QFileInfo(path + QStringLiteral("/inner")).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{});
}

TEST_F(tipsFileOnDisk, CopiesSavingAtOnceLoseNoTip)
{
    // Each copy opened its window before any of them saved, then saves tip
    // after tip, as fast as it can.
    writeAll(path, "old\r\n");
    constexpr int Copies = 4;
    constexpr int Saves = 25;
    const auto tipText = [](int copy, int save) { return QStringLiteral("%1-%2").arg(copy).arg(save); };
    // Every copy starts from the tips read here, before any copy saves.
    const TipLines opened = tips::ReadTipsFile(path);
    const QList<int> ends = RunProcesses(Copies, [&](int copy) {
        TipLines shown = opened;
        for (int save = 0; save < Saves; ++save)
            shown = tips::AddTip(path, shown, tips::NewTip(tipText(copy, save)));
        return true;
    });
    // Each of the four copies must end with 0.
    EXPECT_EQ(ends, QList<int>(Copies, 0));

    const QStringList texts = textsOf(tips::ReadTipsFile(path));
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.first(), "old");
    // "old" plus 4 copies × 25 saves, 101 lines, so no save was lost or written twice.
    EXPECT_EQ(texts.size(), 1 + Copies * Saves);
    for (int copy = 0; copy < Copies; ++copy) {
        SCOPED_TRACE(copy);
        // Each copy's tips, once each and in the order it saved them.
        QStringList own;
        // A tip "★2-7" splits at the first "-" into "★2", the copy that wrote it.
        for (const QString &text : texts)
            if (text.section(QLatin1Char('-'), 0, 0) == QStringLiteral("★%1").arg(copy))
                own.append(text);
        QStringList expected;
        for (int save = 0; save < Saves; ++save)
            expected.append(QStringLiteral("★") + tipText(copy, save));
        EXPECT_EQ(own, expected);
    }
}

} // namespace
