// The tips bag window, driven through its widgets on the offscreen screen.
#include "fake_environment.h"
#include "file_limits.h"
#include "key_strokes.h"
#include "platform/application.h"
#include "realistic_tips.h"
#include "tips/jiqiao.h"
#include "ui_jiqiao.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cerrno>

using namespace platform;

namespace {

// The window's own texts, compared whole: the opening text in the detail memo, and the messages
// for saving an empty input, for a finished save and for leaving while the input panel is open.
const QString OpeningDetail = QStringLiteral("选择技巧囊中技巧项目，单击《详解技巧》来显示技\n巧\n详细展示。");
const QString NothingTyped = QStringLiteral("你还没有输入技巧内容，请输入！");
const QString Saved = QStringLiteral("保存完成！");
const QString StillAdding = QStringLiteral("正在添加技巧，注意保存！");

// A memory figure of the process from the kernel, in MiB; -1 without one.
double MemoryMiB(const QByteArray &key)
{
    // Lines there look like "VmHWM:    204800 kB"; the figure after the colon is in kB, so the
    // division by 1024 gives MiB: 204800 / 1024 = 200.
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith(key + ':'))
                return line.mid(key.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024;
        }
    }
    // Without the file (not Linux) or without the key, -1 comes back, which the memory test's
    // EXPECT_GT on the peak catches.
    return -1;
}

// The most memory the process has held since ResetPeakMemory.
double PeakMemoryMiB()
{
    // VmHWM is the kernel's high-water mark of resident memory, so this is a peak, not the present
    // use.
    return MemoryMiB("VmHWM");
}

// From here on the peak counts; where the kernel refuses, it counts from the
// process's start.
void ResetPeakMemory()
{
    // Writing "5" to clear_refs asks the kernel to reset VmHWM to the present resident size; a
    // failed open leaves the mark as it was.
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// "★abc" and its line end, as the file holds it.
const QByteArray StarAbc("\xA1\xEF" // the star
                         "abc\r\n");

// Each test gets a fresh temporary folder with an empty "database" folder in it, set as the fake
// environment's folder, so the window's tips file is always tipsPath(). The global Form3 is
// deleted after each test.
class tipsWindow : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        env().folder = dir.path();
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("database")));
        // A TipIndex that no opening ever sets, so a test that expects 0 or -1 proves the opening
        // reset it and did not keep a value from an earlier test.
        jiqiao::state = {.TipIndex = 99}; // whatever an earlier window left
    }

    void TearDown() override
    {
        // The check after the delete expects the window's destruction to clear the global Form3
        // itself; the assignment then leaves it null for the next test either way. Tests that
        // delete the window first leave Form3 null, and deleting null does nothing.
        delete Form3;
        EXPECT_EQ(Form3, nullptr);
        Form3 = nullptr;
    }

    FakeEnvironment &env() { return scope.env(); }
    // Matches the fixture's folder plus "database/yd.qorv", the one file the window reads and
    // saves.
    QString tipsPath() const { return dir.filePath(QStringLiteral("database/yd.qorv")); }
    // The opening's error for the tips file, as the message box shows it.
    QString cannotOpen(const QString &reason) const
    {
        // The message ends with a period, which the FileError messages in the file tests lack; the
        // reason is passed in because it differs with the system and the translation.
        return QStringLiteral("无法打开文件 \"%1\"：%2.").arg(QDir::toNativeSeparators(tipsPath()), reason);
    }

    void writeTips(const QByteArray &data)
    {
        QFile file(tipsPath());
        // Truncates any earlier content, so a second call replaces the file whole, as another
        // copy's save would.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }

    void open()
    {
        // Builds the window into the global Form3; each test calls this once per window, after
        // writing the file it should read.
        Application->CreateForm(Form3);
        ASSERT_NE(Form3, nullptr);
        Form3->show();
        // Waits until the offscreen platform has exposed the window, so mouse clicks at computed
        // points land on laid-out widgets.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form3));
        ui = Form3->ui();
    }

    void click(QWidget *control) { QTest::mouseClick(control, Qt::LeftButton); }

    // Column 1 holds the tip text and column 0 the row number; the centre of the text cell is a
    // point that selects that row.
    QPoint rowPoint(int row) const { return ui->ListView1->visualRect(ui->ListView1->model()->index(row, 1)).center(); }
    QPoint belowRows() const
    {
        QWidget *viewport = ui->ListView1->viewport();
        // Five pixels above the viewport's bottom edge is below the last row as long as the rows
        // do not fill the view, which holds for the few rows these tests click.
        return {viewport->width() / 2, viewport->height() - 5};
    }
    void clickList(QPoint at) { QTest::mouseClick(ui->ListView1->viewport(), Qt::LeftButton, {}, at); }
    void doubleClickList(QPoint at)
    {
        QWidget *viewport = ui->ListView1->viewport();
        // A real double click arrives as press, release, double-click, release; sending the single
        // click first lets the window's click handling run before its double-click handling, as it
        // would for a user.
        QTest::mousePress(viewport, Qt::LeftButton, {}, at);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    }

    void type(const QString &text)
    {
        // Focus first so the keys reach the input through its key-press filter, the same path as a
        // user's typing.
        ui->Memo2->setFocus();
        QTest::keyClicks(ui->Memo2, text);
    }

    QStringList rows() const
    {
        QStringList all;
        // Each row becomes "number|text", e.g. "3|<b>x</b>", so the number column and the text are
        // checked together.
        for (int i = 0; i < ui->ListView1->Count(); ++i)
            all.append(ui->ListView1->Text(i, 0) + QLatin1Char('|') + ui->ListView1->Text(i, 1));
        return all;
    }

    QStringList boxTexts()
    {
        QStringList texts;
        // The texts of every box shown since the test began, in order; callers compare slices of
        // this to count new messages.
        for (const ShownBox &box : scope.env().boxes)
            texts.append(box.text);
        return texts;
    }

    FakeEnvironmentScope scope;
    QTemporaryDir dir;
    Ui::TForm3 *ui = nullptr;
};

TEST_F(tipsWindow, OpensWithTheFileAsNumberedRows)
{
    // Four tips from CRLF, an empty line, a lone LF and a last line without an end; the markup
    // must show as literal text.
    writeTips("first tip\r\n\r\n<b>x</b>\nlast");
    open();

    // Fixed size and no frame, checked as the opened window's geometry.
    EXPECT_EQ(Form3->size(), QSize(792, 573));
    EXPECT_TRUE(Form3->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(rows(), (QStringList{"1|first tip", "2|", "3|<b>x</b>", "4|last"}));
    EXPECT_EQ(ui->ListBox1->Lines(), (QStringList{"first tip", "", "<b>x</b>", "last"}));
    EXPECT_TRUE(ui->ListBox1->isHidden());
    EXPECT_EQ(ui->ListView1->ItemIndex(), -1);
    // No row is selected, yet the chosen tip is the first one; the detail button uses the chosen
    // tip, not the selection.
    EXPECT_EQ(jiqiao::state.TipIndex, 0);
    EXPECT_EQ(ui->Memo1->text(), OpeningDetail);
    EXPECT_TRUE(ui->Memo1->isReadOnly());
    EXPECT_TRUE(ui->Panel3->isHidden());
    EXPECT_TRUE(ui->SpeedButton5->isEnabled());
    EXPECT_TRUE(env().boxes.isEmpty());
    // Opening writes nothing.
    EXPECT_EQ(readAll(tipsPath()), QByteArray("first tip\r\n\r\n<b>x</b>\nlast"));
}

TEST_F(tipsWindow, AWindowBuiltAheadReadsTheFileAsItIsWhenItOpens)
{
    // The owner is created first; the prepared window's parent is expected to be this form.
    TForm *owner = nullptr;
    Application->CreateForm(owner);
    writeTips("old tip\r\n");
    Application->PrepareForm<TForm3>();
    // The window is built before the file changes; the rows must still come from the file as it is
    // when the window opens, so the file is read at showing, not at building.
    ASSERT_TRUE(QTest::qWaitFor([] { return Application->HasPreparedForm<TForm3>(); }));
    writeTips("new tip\r\nanother\r\n");

    open();
    EXPECT_EQ(Form3->parentWidget(), owner);
    EXPECT_EQ(rows(), (QStringList{"1|new tip", "2|another"}));
    delete std::exchange(Form3, nullptr);
    delete owner;
}

TEST_F(tipsWindow, DetailShowsTheTipThatWasClicked)
{
    writeTips("one\r\ntwo <i>2</i>\r\nthree\r\n");
    open();

    // Before any click the first tip is chosen.
    click(ui->SpeedButton2);
    // "one" is row 0, chosen by the opening's TipIndex of 0.
    EXPECT_EQ(ui->Memo1->text(), "one");

    clickList(rowPoint(1));
    EXPECT_EQ(ui->ListView1->ItemIndex(), 1);
    EXPECT_EQ(jiqiao::state.TipIndex, 1);
    click(ui->SpeedButton2);
    EXPECT_EQ(ui->Memo1->text(), "two <i>2</i>");

    // Below the last row: nothing selected, the last tip chosen.
    clickList(belowRows());
    EXPECT_EQ(ui->ListView1->ItemIndex(), -1);
    // With three rows, a click below them chooses the last index, 3 - 1 = 2, while the list itself
    // has no selection.
    EXPECT_EQ(jiqiao::state.TipIndex, 2);
    click(ui->SpeedButton2);
    EXPECT_EQ(ui->Memo1->text(), "three");

    // The keyboard moves the selection, not the chosen tip.
    clickList(rowPoint(0));
    QTest::keyClick(ui->ListView1, Qt::Key_Down);
    EXPECT_EQ(ui->ListView1->ItemIndex(), 1);
    // The Down key moves the selection to row 1, but TipIndex stays at 0 from the click on row 0.
    EXPECT_EQ(jiqiao::state.TipIndex, 0);

    // A double click shows the tip at once.
    doubleClickList(rowPoint(1));
    EXPECT_EQ(jiqiao::state.TipIndex, 1);
    EXPECT_EQ(ui->Memo1->text(), "two <i>2</i>");
    EXPECT_TRUE(env().boxes.isEmpty());
}

TEST_F(tipsWindow, EmptyFileGivesAnEmptyListAndNothingToShow)
{
    writeTips("");
    open();

    EXPECT_EQ(ui->ListView1->Count(), 0);
    clickList(belowRows());
    // With no rows, the last index is 0 - 1 = -1, so the detail button and the double click below
    // show nothing new.
    EXPECT_EQ(jiqiao::state.TipIndex, -1);
    click(ui->SpeedButton2);
    doubleClickList(belowRows());
    EXPECT_EQ(ui->Memo1->text(), OpeningDetail);
    EXPECT_TRUE(env().boxes.isEmpty());

    // A tip added later is not shown through the index of the empty list.
    click(ui->SpeedButton3);
    type("abc");
    click(ui->SpeedButton5);
    click(ui->SpeedButton2);
    // The new tip is row 0 now, but TipIndex is still -1 from the click on the empty list, so the
    // detail stays at the opening text.
    EXPECT_EQ(ui->Memo1->text(), OpeningDetail);
}

TEST_F(tipsWindow, MissingFileShowsOneErrorThenTheFirstSaveCreatesIt)
{
    open();

    // A missing file gives exactly one error box at opening, with the application title as
    // caption, and the window still opens empty.
    ASSERT_EQ(env().boxes.size(), 1);
    EXPECT_EQ(env().boxes[0].kind, ShownBox::Error);
    EXPECT_EQ(env().boxes[0].caption, "Sumbly");
    EXPECT_EQ(env().boxes[0].text, cannotOpen(QStringLiteral("此文件或目录不存在")));
    EXPECT_TRUE(Form3->isVisible());
    EXPECT_EQ(ui->ListView1->Count(), 0);
    // Unlike the empty-file case, no click happened, so TipIndex keeps the opening's 0 even with
    // no rows.
    EXPECT_EQ(jiqiao::state.TipIndex, 0);

    click(ui->SpeedButton3);
    type("abc");
    click(ui->SpeedButton5);
    // The first save creates the file holding the star, the input and CR LF.
    EXPECT_EQ(readAll(tipsPath()), StarAbc);
    EXPECT_EQ(rows(), QStringList{QStringLiteral("1|★abc")});
    // The opening error plus the saved message.
    EXPECT_EQ(env().boxes.size(), 2);
    EXPECT_EQ(env().boxes.back().text, Saved);
}

TEST_F(tipsWindow, FileThatCannotBeReadIsNeverOverwrittenAndTheErrorsSayWhy)
{
    // Write-only: a save could replace it, the opening cannot read it. Or a
    // folder in its place.
    enum Place { WriteOnly, Folder };
    // The same checks run for both kinds of unreadable place; the end of each round deletes the
    // window and rebuilds the database folder for the next.
    for (const Place place : {WriteOnly, Folder}) {
        SCOPED_TRACE(place == WriteOnly ? "write-only" : "folder");
        const QByteArray old("one\r\ntwo\r\n");
        QStringList shown;
        if (place == WriteOnly) {
            writeTips(old);
            ASSERT_TRUE(QFile::setPermissions(tipsPath(), QFileDevice::WriteOwner));
        } else {
            ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("database/yd.qorv/inner")));
        }
        {
            const PermissionBitsBind modes;
            // Checks, while modes is in scope, that the prepared file really cannot be opened for
            // reading, so the rest tests an unreadable file and not a readable one.
            ASSERT_FALSE(QFile(tipsPath()).open(QIODevice::ReadOnly)) << "the tips file is readable after all";
            open();
            shown = boxTexts();
            EXPECT_EQ(ui->ListView1->Count(), 0);

            click(ui->SpeedButton3);
            type("abc");
            click(ui->SpeedButton5);
            // Two saves in a row, each refused with the same message, so the refused save leaves
            // the window ready to try again.
            click(ui->SpeedButton5);
        }
        // Qt's own reasons in Chinese, the system's as the system gives them.
        const QString reason = place == WriteOnly ? QStringLiteral("权限被拒绝") : qt_error_string(EISDIR);
        const QString refused = QStringLiteral("无法写入文件 \"%1\"：读不出这个文件（%2），保存会丢掉其中的技巧.")
                                    .arg(QDir::toNativeSeparators(tipsPath()), reason);
        // Only the opening's message was shown at opening; the two refusals come after it.
        EXPECT_EQ(shown, QStringList{cannotOpen(reason)});
        EXPECT_EQ(boxTexts(), (QStringList{cannotOpen(reason), refused, refused}));
        for (const ShownBox &box : env().boxes)
            EXPECT_EQ(box.kind, ShownBox::Error);
        if (place == WriteOnly) {
            // Read permission is given back only to compare the bytes: the old tips are unchanged
            // and no other file was left in the database folder.
            ASSERT_TRUE(QFile::setPermissions(tipsPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
            EXPECT_EQ(readAll(tipsPath()), old);
            EXPECT_EQ(QDir(dir.filePath(QStringLiteral("database"))).entryList(QDir::Files), QStringList{"yd.qorv"});
        } else {
            // The folder in the tips file's place keeps its one entry, and no file was created
            // beside it.
            EXPECT_EQ(QDir(tipsPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"inner"});
            EXPECT_EQ(QDir(dir.filePath(QStringLiteral("database"))).entryList(QDir::Files), QStringList{});
        }
        // The refused saves add no row, and the input panel, its text and the save button stay as
        // they were for a retry.
        EXPECT_EQ(ui->ListBox1->Count(), 0);
        EXPECT_EQ(ui->ListView1->Count(), 0);
        EXPECT_TRUE(ui->SpeedButton5->isEnabled());
        EXPECT_FALSE(ui->Panel3->isHidden());
        EXPECT_EQ(ui->Memo2->text(), "abc");

        delete std::exchange(Form3, nullptr);
        env().boxes.clear();
        ASSERT_TRUE(QDir(dir.filePath(QStringLiteral("database"))).removeRecursively());
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("database")));
    }
}

TEST_F(tipsWindow, TipsAnotherCopySavedMeanwhileStayAndShow)
{
    writeTips("one\r\n");
    open();
    // Another copy of the program saves a tip while this window is open.
    writeTips(QByteArray("one\r\n\xA1\xEF"
                         "other\r\n"));
    click(ui->SpeedButton3);
    type("abc");
    click(ui->SpeedButton5);

    // The save appends after the file as it is now, so the other copy's tip stays, and the list is
    // rebuilt from what was written.
    EXPECT_EQ(readAll(tipsPath()), QByteArray("one\r\n\xA1\xEF"
                                              "other\r\n") +
                                       StarAbc);
    const QStringList expected{"1|one", QStringLiteral("2|★other"), QStringLiteral("3|★abc")};
    EXPECT_EQ(rows(), expected);
    EXPECT_EQ(ui->ListBox1->Lines(), (QStringList{"one", QStringLiteral("★other"), QStringLiteral("★abc")}));
    EXPECT_EQ(boxTexts(), QStringList{Saved});

    // The file is gone at the next save: the tips on show are written.
    ASSERT_TRUE(QFile::remove(tipsPath()));
    click(ui->SpeedButton6);
    type("xyz");
    click(ui->SpeedButton5);
    EXPECT_EQ(readAll(tipsPath()), QByteArray("one\r\n\xA1\xEF"
                                              "other\r\n") +
                                       StarAbc +
                                       QByteArray("\xA1\xEF"
                                                  "xyz\r\n"));
    // Three earlier tips plus "xyz".
    EXPECT_EQ(rows().size(), 4);
}

TEST_F(tipsWindow, SaveAppendsTheTipAndLeavesTheRestAsItWas)
{
    // A lone LF after "one": the save rewrites every line end as CR LF.
    const QByteArray old("one\ntwo\r\n");
    writeTips(old);
    open();
    clickList(rowPoint(1));
    click(ui->SpeedButton2);

    click(ui->SpeedButton3);
    type("abc");
    bool enabledWhileMessage = false;
    QStringList rowsWhileMessage;
    // Runs while the saved message is up: the rows are already rebuilt then, and the save button
    // is still enabled; it turns off only after the box closes.
    env().whileBoxOpen = [&](const ShownBox &) {
        enabledWhileMessage = ui->SpeedButton5->isEnabled();
        rowsWhileMessage = rows();
    };
    click(ui->SpeedButton5);

    EXPECT_EQ(readAll(tipsPath()), QByteArray("one\r\ntwo\r\n") + StarAbc);
    const QStringList expected{"1|one", "2|two", QStringLiteral("3|★abc")};
    EXPECT_EQ(rows(), expected);
    EXPECT_EQ(rowsWhileMessage, expected);
    EXPECT_TRUE(enabledWhileMessage);
    EXPECT_FALSE(ui->SpeedButton5->isEnabled());
    EXPECT_EQ(boxTexts(), QStringList{Saved});
    // The rebuilt list has no selection, yet TipIndex and the detail memo keep the tip chosen
    // before the save.
    EXPECT_EQ(ui->ListView1->ItemIndex(), -1);
    EXPECT_EQ(jiqiao::state.TipIndex, 1);
    EXPECT_EQ(ui->Memo1->text(), "two");
    EXPECT_EQ(ui->Memo2->text(), "abc");
    EXPECT_FALSE(ui->Panel3->isHidden());
}

TEST_F(tipsWindow, FailedWriteChangesNothingAndARetryWritesTheTipOnce)
{
    writeTips("one\r\n");
    open();
    click(ui->SpeedButton3);
    type("abc");

    // The folder goes away while the window is open.
    ASSERT_TRUE(QDir(dir.filePath(QStringLiteral("database"))).removeRecursively());
    click(ui->SpeedButton5);
    ASSERT_EQ(env().boxes.size(), 1);
    EXPECT_EQ(env().boxes[0].kind, ShownBox::Error);
    EXPECT_EQ(env().boxes[0].text,
              QStringLiteral("无法写入文件 \"%1\"：此文件或目录不存在.").arg(QDir::toNativeSeparators(tipsPath())));
    // A failed write changes neither the rows nor the input, and the save button stays enabled.
    EXPECT_EQ(ui->ListBox1->Lines(), QStringList{"one"});
    EXPECT_EQ(rows(), QStringList{"1|one"});
    EXPECT_TRUE(ui->SpeedButton5->isEnabled());
    EXPECT_FALSE(ui->Panel3->isHidden());
    EXPECT_EQ(ui->Memo2->text(), "abc");

    // A second failure, then the folder is back.
    click(ui->SpeedButton5);
    // The second failure adds a second box; with the folder back, the third click writes "abc"
    // once, after "one".
    EXPECT_EQ(env().boxes.size(), 2);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("database")));
    click(ui->SpeedButton5);
    EXPECT_EQ(readAll(tipsPath()), QByteArray("one\r\n") + StarAbc);
    EXPECT_EQ(rows(), (QStringList{"1|one", QStringLiteral("2|★abc")}));
    EXPECT_EQ(env().boxes.back().text, Saved);
    EXPECT_FALSE(ui->SpeedButton5->isEnabled());
}

TEST_F(tipsWindow, LinesThatAreNotGbkSurviveASave)
{
    // A lead byte with a space as trail, then two bytes no GBK character uses; the window shows
    // two rows and the save must write these bytes back unchanged.
    const QByteArray odd("\x81\x20odd\r\n\xFF\xFE\r\n");
    writeTips(odd);
    open();
    EXPECT_EQ(ui->ListView1->Count(), 2);
    click(ui->SpeedButton3);
    type("abc");
    click(ui->SpeedButton5);
    EXPECT_EQ(readAll(tipsPath()), odd + StarAbc);
}

TEST_F(tipsWindow, StatesFollowTheButtons)
{
    writeTips("one\r\n");
    open();

    // Each step runs an action and then checks the panel, the save button, the input text and the
    // messages that step alone added; the window must stay visible after every step, since leaving
    // or closing while adding only warns.
    enum Panel { Hidden, Shown };
    struct Step {
        const char *what;
        std::function<void()> act;
        Panel panel;
        bool saveEnabled;
        QString input;
        QStringList messages;
    };
    const auto add = [&] { click(ui->SpeedButton3); };
    const auto save = [&] { click(ui->SpeedButton5); };
    const auto another = [&] { click(ui->SpeedButton6); };
    const auto back = [&] { click(ui->SpeedButton4); };
    const auto leave = [&] { click(ui->SpeedButton1); };
    // Alt+F4 or the desktop's close: a close event from outside the window.
    const auto closeFromDesktop = [&] { Form3->close(); };
    // clang-format off
    const std::vector<Step> steps{
        {"viewing: add", add, Shown, true, "", {}},
        {"adding: type", [&] { type("abc"); }, Shown, true, "abc", {}},
        {"adding: add again loses the text", add, Shown, true, "", {}},
        {"adding: save nothing", save, Shown, true, "", {NothingTyped}},
        {"adding: leave", leave, Shown, true, "", {StillAdding}},
        {"adding: close from the desktop", closeFromDesktop, Shown, true, "", {StillAdding}},
        {"adding: another", [&] { type("zz"); another(); }, Shown, true, "", {}},
        {"adding: save", [&] { type("abc"); save(); }, Shown, false, "abc", {Saved}},
        {"saved: leave", leave, Shown, false, "abc", {StillAdding}},
        {"saved: close from the desktop", closeFromDesktop, Shown, false, "abc", {StillAdding}},
        {"saved: add", add, Shown, false, "", {}},
        {"saved: save is off", [&] { type("x"); save(); }, Shown, false, "x", {}},
        {"saved: another", another, Shown, true, "", {}},
        {"adding: spaces are text", [&] { type("  "); save(); }, Shown, false, "  ", {Saved}},
        {"saved: back", back, Hidden, true, "  ", {}},
        {"viewing: add", add, Shown, true, "", {}},
        {"adding: back", back, Hidden, true, "", {}},
        // clang-format on
    };
    // The box count before the step lets each step check only its own messages.
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        const qsizetype before = env().boxes.size();
        step.act();
        EXPECT_EQ(ui->Panel3->isHidden(), step.panel == Hidden);
        EXPECT_EQ(ui->SpeedButton5->isEnabled(), step.saveEnabled);
        EXPECT_EQ(ui->Memo2->text(), step.input);
        EXPECT_EQ(boxTexts().mid(before), step.messages);
        EXPECT_TRUE(Form3->isVisible());
    }
    // Two saves happened: "abc" and the two spaces, each after the star.
    EXPECT_EQ(readAll(tipsPath()), QByteArray("one\r\n") + StarAbc + QByteArray("\xA1\xEF  \r\n"));

    // Viewing: leave closes the window.
    leave();
    EXPECT_FALSE(Form3->isVisible());
    // The steps showed 7 boxes: one empty-input warning, four warnings about leaving while adding
    // and two saved messages; leaving while viewing adds none.
    EXPECT_EQ(env().boxes.size(), 7);
}

TEST_F(tipsWindow, EnterTypesNothingInTheInput)
{
    writeTips("");
    open();
    click(ui->SpeedButton3);
    type("ab");
    // Return, keypad Enter and Shift+Return are all dropped by the input's filter.
    QTest::keyClick(ui->Memo2, Qt::Key_Return);
    QTest::keyClick(ui->Memo2, Qt::Key_Enter);
    QTest::keyClick(ui->Memo2, Qt::Key_Return, Qt::ShiftModifier);
    type("c d");
    QTest::keyClick(ui->Memo2, Qt::Key_Backspace);
    // "ab" plus "c d", and the Backspace removes "d": "abc ".
    EXPECT_EQ(ui->Memo2->text(), "abc ");
}

// Keys that type a character go through the input's filter, which drops
// Enter; the others pass it by and work as usual, Delete among them, which
// X11 sends with the text DEL.
TEST_F(tipsWindow, KeysThatTypeNoCharacterPassTheFilterByAndWorkAsUsual)
{
    using namespace keys;
    // Each case starts from "12345" with the caret at its end; input is the text after the strokes
    // and seen is what reached the filter, as SeenText renders it.
    const struct {
        std::vector<KeyStroke> strokes;
        const char *input; // after 12345, the caret at its end
        const char *seen;
    } cases[] = {
        // clang-format off
        {{Home, Delete}, "2345", ""},
        {{Home, KeypadDelete}, "2345", ""},
        {{Left, Left, Delete}, "1235", ""},
        {{ShiftHome, Delete}, "", ""},
        {{Home, CtrlDelete}, "", ""},
        {{Home, Six}, "612345", "6"},
        {{End, Backspace}, "1234", "<BS>"},
        {{Up, Down, Insert, F2}, "12345", ""},
        {{Enter, KeypadEnter}, "12345", "<CR><CR>"},
        {{Escape}, "12345", "<ESC>"},
        {{CtrlV}, "12345ab", "<^V>"},
        // clang-format on
    };
    writeTips(StarAbc);
    open();
    click(ui->SpeedButton3);
    // The clipboard holds "ab" for the Ctrl+V case, which must paste it after "12345".
    QApplication::clipboard()->setText(QStringLiteral("ab"));
    QString seen;
    // The window's filter is kept and called from the wrapper, so the keys still get the window's
    // handling while the wrapper records what reached it.
    const TKeyPressEvent filter = ui->Memo2->OnKeyPress;
    ui->Memo2->OnKeyPress = [&](QObject *sender, QChar &key) {
        seen += key;
        filter(sender, key);
    };
    ui->Memo2->setFocus();
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.strokes);
        ui->Memo2->setText(QStringLiteral("12345"));
        ui->Memo2->moveCursor(QTextCursor::End);
        seen.clear();
        Strokes(ui->Memo2, c.strokes);
        EXPECT_EQ(ui->Memo2->text(), QString::fromLatin1(c.input));
        EXPECT_EQ(SeenText(seen), QString::fromLatin1(c.seen));
    }
}

// The window opens with the focus on the tips list, the first control that
// takes it.
TEST_F(tipsWindow, OpensWithTheFocusOnTheTipsList)
{
    writeTips(StarAbc);
    open();
    // The offscreen window is activated so the focus can land on the first control that takes it.
    Form3->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form3));
    EXPECT_EQ(QApplication::focusWidget(), ui->ListView1);
}

TEST_F(tipsWindow, PastedLineBreaksBecomeBlanksAndTheTipStaysOneLine)
{
    writeTips("one\r\n");
    open();
    click(ui->SpeedButton3);
    // setText bypasses the key filter, so the line breaks reach the save; "a\nb\n\nc" becomes "a b
    // c", one blank per break.
    ui->Memo2->setText("a\nb\n\nc");
    click(ui->SpeedButton5);
    EXPECT_EQ(readAll(tipsPath()), QByteArray("one\r\n\xA1\xEF"
                                              "a b  c\r\n"));
    EXPECT_EQ(rows().last(), QStringLiteral("2|★a b  c"));

    // The next opening sees the same two tips.
    click(ui->SpeedButton4);
    click(ui->SpeedButton1);
    delete std::exchange(Form3, nullptr);
    open();
    // The reopened file still holds two lines, so the saved tip stayed one line.
    EXPECT_EQ(ui->ListView1->Count(), 2);
}

TEST_F(tipsWindow, ManyLinesOpenInLinearTime)
{
    // Filling the list row by row grew with the square of the rows: these
    // took 8 s. Filled in one step they take a small part of the bound,
    // also in a sanitizer build.
    constexpr int Lines = 200'000;
    // 200 000 empty lines, each only CR LF, so nothing but the row count costs time.
    QByteArray data;
    for (int i = 0; i < Lines; ++i)
        data += "\r\n";
    writeTips(data);
    QElapsedTimer clock;
    clock.start();
    open();
    const qint64 elapsed = clock.elapsed();
    ASSERT_EQ(ui->ListView1->Count(), Lines);
    // The last row's number is the line count as text.
    EXPECT_EQ(ui->ListView1->Text(Lines - 1, 0), "200000");
    EXPECT_EQ(ui->ListView1->model()->rowCount(), Lines);
    // Bounds the opening alone, from before the window is built until it is exposed.
    EXPECT_LT(elapsed, 3000) << "opening took " << elapsed << " ms";
}

TEST_F(tipsWindow, AMillionRealisticTipsOpenInUnder200MiB)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizer's own memory hides the window's";
#endif
    // Each line was held as bytes, as text, as a row number and as rows:
    // these took 528 MiB.
    constexpr int Lines = 1'000'000;
    // The file is written in chunks of 10 000 tips, so the test itself never holds the whole file
    // in memory before measuring.
    constexpr int Chunk = 10'000;
    {
        QFile file(tipsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (int first = 0; first < Lines; first += Chunk)
            file.write(RealisticTips(first, Chunk));
        // About 60 bytes a line, so a million lines make a file of about 57 MiB; the bound on the
        // save below depends on this size.
        EXPECT_NEAR(double(file.size()) / Lines, 60, 2);
    }
    // The peak counts from here, so only the window's opening is measured, not the writing of the
    // file.
    ResetPeakMemory();
    open();
    const double peak = PeakMemoryMiB();
    ASSERT_EQ(ui->ListView1->Count(), Lines);
    RecordProperty("peak_mib", int(peak));
    EXPECT_GT(peak, 0) << "no peak memory in /proc/self/status";
    EXPECT_LT(peak, 200) << "opening took " << peak << " MiB";
    // Rows 0 to 2 are starter tips and row 3 the child's own (3 % 4 == 3); the last two rows check
    // the end of the file was read.
    for (const int row : {0, 1, 2, 3, Lines - 2, Lines - 1}) {
        EXPECT_EQ(ui->ListView1->Text(row, 0), QString::number(row + 1));
        EXPECT_EQ(ui->ListView1->Text(row, 1), RealisticTip(row)) << "row " << row;
    }

    // The tip shown in full, and a save after it, which holds the lines of
    // the file it reads beside those shown, and no more.
    clickList(rowPoint(2));
    click(ui->SpeedButton2);
    EXPECT_EQ(ui->Memo1->text(), RealisticTip(2));
    click(ui->SpeedButton3);
    type("abc");
    // The save is measured from the resident memory after opening: a file of about 57.2 MiB gives
    // a bound of 1.5 × 57.2 ≈ 86 MiB on top of that.
    const double fileMiB = double(QFileInfo(tipsPath()).size()) / (1024 * 1024);
    const double opened = MemoryMiB("VmRSS");
    ResetPeakMemory();
    click(ui->SpeedButton5);
    const double saving = PeakMemoryMiB() - opened;
    RecordProperty("save_mib", int(saving));
    EXPECT_LT(saving, 1.5 * fileMiB) << "the save took " << saving << " MiB more";
    EXPECT_EQ(boxTexts(), QStringList{Saved});
    // The rebuilt list holds the million old rows and the new one, numbered 1000001.
    ASSERT_EQ(ui->ListView1->Count(), Lines + 1);
    EXPECT_EQ(ui->ListView1->Text(Lines - 1, 1), RealisticTip(Lines - 1));
    EXPECT_EQ(ui->ListView1->Text(Lines, 0), "1000001");
    EXPECT_EQ(ui->ListView1->Text(Lines, 1), QStringLiteral("★abc"));
    const QByteArray file = readAll(tipsPath());
    // The first eight tips hold both starter tips and child's tips (rows 3 and 7), and the end
    // holds the last old tip followed by the new one.
    EXPECT_TRUE(file.startsWith(RealisticTips(0, 8)));
    EXPECT_TRUE(file.endsWith(RealisticTips(Lines - 1, 1) + StarAbc));
}

TEST_F(tipsWindow, DashMinimisesTheApplication)
{
    writeTips("");
    open();
    // The label acts as a minimise control; showNormal restores the window before the teardown.
    click(ui->Label13);
    EXPECT_TRUE(Form3->isMinimized());
    Form3->showNormal();
}

} // namespace
