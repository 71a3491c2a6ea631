// The program folder whatever bytes its name holds: data files written and
// read in it on disk, and messages that name it as the user knows it.
#include "fake_environment.h"
#include "platform/application.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/programfolder.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace {

// The bytes of the file at path, read with the system's own calls;
// "<missing>" when it cannot be opened.
QByteArray rawRead(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return "<missing>";
    QByteArray data;
    char buffer[256];
    ssize_t got;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
        data.append(buffer, got);
    ::close(fd);
    return data;
}

// The text of the FileError that the action throws; "<none>" when it throws none.
template <class Action>
QString failure(Action action)
{
    try {
        action();
    } catch (const FileError &error) {
        return error.message();
    }
    return QStringLiteral("<none>");
}

// Sets an environment variable while it lives.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char *name, const QByteArray &value) : name_(name), old_(qgetenv(name))
    {
        had_ = qEnvironmentVariableIsSet(name);
        qputenv(name, value);
    }
    ~EnvironmentVariable()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }
    EnvironmentVariable(const EnvironmentVariable &) = delete;
    EnvironmentVariable &operator=(const EnvironmentVariable &) = delete;

private:
    const char *name_;
    QByteArray old_;
    bool had_ = false;
};

struct FolderCase {
    const char *name;
    QByteArray folderName;
    // The folder's name in messages under C.UTF-8, where the bytes do not decode.
    QString shown;
};

void PrintTo(const FolderCase &c, std::ostream *out)
{
    *out << c.name;
}

class nonUtf8Folder : public testing::TestWithParam<FolderCase> {};

TEST_P(nonUtf8Folder, HoldsTheDataFilesAndIsNamedInMessages)
{
    const FolderCase &c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray folder = QFile::encodeName(dir.path()) + '/' + c.folderName;
    for (const char *sub : {"", "/Lxdui", "/database"})
        ASSERT_EQ(::mkdir((folder + sub).constData(), 0755), 0) << sub;

    FakeEnvironmentScope scope;
    scope.env().folder = FolderOfExecutable(folder + "/sumbly");
    ASSERT_FALSE(scope.env().folder.isEmpty());

    // A record written through the program's paths lands in the folder.
    const QString record = Application->programPath(QStringLiteral("Lxdui\\2008-5-12.txt"));
    WriteWholeFile(record, "12+7=19\r\n");
    EXPECT_EQ(rawRead(folder + "/Lxdui/2008-5-12.txt"), "12+7=19\r\n");
    WriteWholeFile(record, "3+4=7\r\n"); // replaced in one step
    EXPECT_EQ(rawRead(folder + "/Lxdui/2008-5-12.txt"), "3+4=7\r\n");
    EXPECT_EQ(rawRead("/Lxdui/2008-5-12.txt"), "<missing>");

    // A file put there from outside is read through them.
    const QByteArray tips = "\xa1\xef"
                            "8+5=13\r\n";
    const int fd = ::open((folder + "/database/yd.qorv").constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, tips.constData(), static_cast<size_t>(tips.size())), tips.size());
    ::close(fd);
    QFile file(Application->programPath(QStringLiteral("database\\yd.qorv")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), tips);

    // A failure names the folder by its real name, never by its handle.
    const EnvironmentVariable locale("LC_ALL", "C.UTF-8");
    const QString missing = Application->programPath(QStringLiteral("Lxcuo\\2008-5-12.txt"));
    const QString text = failure([&] { WriteWholeFile(missing, "x"); });
    const QString shownPath = dir.path() + QLatin1Char('/') + c.shown + QStringLiteral("/Lxcuo/2008-5-12.txt");
    EXPECT_TRUE(text.startsWith(QStringLiteral("无法写入文件 \"%1\"：").arg(shownPath))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("/proc/"))) << text.toStdString();
    EXPECT_EQ(OpenError(missing).message(), QStringLiteral("无法打开文件 \"%1\"").arg(shownPath));
}

INSTANTIATE_TEST_SUITE_P(Cases, nonUtf8Folder,
                         testing::Values(FolderCase{"Latin1", "caf\xe9", QStringLiteral("caf\uFFFD")},
                                         // 口算 in GBK: no two of its bytes make a character of UTF-8.
                                         FolderCase{"Gbk", "\xbf\xda\xcb\xe3",
                                                    QStringLiteral("\uFFFD\uFFFD\uFFFD\uFFFD")}),
                         [](const testing::TestParamInfo<FolderCase> &info) { return std::string(info.param.name); });

TEST(ProgramFolder, AUtf8FolderIsItsOwnPathAndAMissingOneIsNone)
{
    const struct {
        const char *executable;
        const char *folder;
    } cases[] = {
        // clang-format off
        {"/opt/sumbly/sumbly", "/opt/sumbly"},
        {"/opt/口算/sumbly", "/opt/口算"},
        {"/sumbly", "/"},
        {"/opt/sumbly/sumbly (deleted)", "/opt/sumbly"},
        {"sumbly", ""},
        {"/nowhere/caf\xe9/sumbly", ""},  // not UTF-8, and not there to open
        // clang-format on
    };
    for (const auto &c : cases)
        EXPECT_EQ(FolderOfExecutable(c.executable), QString::fromUtf8(c.folder)) << c.executable;
    EXPECT_EQ(ShownPath(QStringLiteral("/opt/口算/Lxdui/2008-5-12.txt")),
              QStringLiteral("/opt/口算/Lxdui/2008-5-12.txt"));
}

TEST(ProgramFolder, WithoutAFolderADataPathFailsAndNeverStartsAtTheRoot)
{
    FakeEnvironmentScope scope;
    scope.env().folder.clear();
    EXPECT_EQ(failure([] { Application->programPath(QStringLiteral("Lxdui\\2008-5-12.txt")); }),
              QStringLiteral("无法打开文件 \"Lxdui/2008-5-12.txt\"：找不到程序所在的文件夹"));
    // A sound without its folder is passed over, as a missing one is.
    PlayProgramSound(QStringLiteral("Sound\\dui.wav"));
    EXPECT_TRUE(scope.env().sounds.isEmpty());
    EXPECT_TRUE(scope.env().boxes.isEmpty());
}

TEST(ProgramFolder, NamesThatAreNotUtf8AreShownInTheLocalesEncoding)
{
    const struct {
        const char *bytes;
        const char *codeset;
        const char *shown;
    } cases[] = {
        // clang-format off
        {"/tmp/\xbf\xda\xcb\xe3/Lxdui", "GBK", "/tmp/口算/Lxdui"},
        {"/tmp/\xbf\xda\xcb\xe3", "UTF-8", "/tmp/\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"/tmp/caf\xe9", "ISO-8859-1", "/tmp/café"},
        {"/tmp/caf\xe9", "ANSI_X3.4-1968", "/tmp/caf\uFFFD"},
        {"/tmp/\xbf", "GBK", "/tmp/\uFFFD"},                   // a character cut short
        {"/home/李/caf\xe9", "ISO-8859-1", "/home/李/café"},   // each name in its own encoding
        {"/tmp/caf\xe9", "no such encoding", "/tmp/caf\uFFFD"},
        // clang-format on
    };
    for (const auto &c : cases)
        EXPECT_EQ(DecodeFileName(c.bytes, c.codeset), QString::fromUtf8(c.shown)) << c.bytes << " in " << c.codeset;

    // The user's locale as the environment sets it.
    const EnvironmentVariable locale("LC_ALL", "C.UTF-8");
    EXPECT_EQ(UserCodeset(), "UTF-8");
}

} // namespace
