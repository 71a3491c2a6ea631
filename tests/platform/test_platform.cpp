// The application object, messages, dates, numbers, the random generator,
// sounds and the cursor table.
#include "fake_environment.h"
#include "log_capture.h"
#include "platform/application.h"
#include "platform/cursors.h"
#include "platform/errors.h"
#include "platform/localetext.h"
#include "platform/random.h"
#include "platform/sound.h"

#include <QAccessible>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <QLineEdit>
#include <QMenu>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <cerrno>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace platform;
using namespace Qt::StringLiterals;

// The error text for EACCES and the first entry of a text box's standard context menu must both
// already come out in Chinese. The menu entry is cut at the tab, because the part after it holds
// the shortcut.
TEST(QtTexts, AreChineseBeforeAnyBoxShows)
{
    // The system's reason for a failed save, and a text box's own menu.
    EXPECT_EQ(qt_error_string(EACCES), QStringLiteral("权限被拒绝"));
    QLineEdit edit;
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    ASSERT_FALSE(menu->actions().isEmpty());
    EXPECT_EQ(menu->actions().first()->text().section(QLatin1Char('\t'), 0, 0), QStringLiteral("撤消(&U)"));
}

// A full stop is added only when the text's last character sorts after '.'. For example, '/' is
// U+002F and '.' is U+002E, so "x/" gains one. '-' (U+002D) and '"' (U+0022) sort before it, so
// those texts stay as they are. Chinese characters sort far above it, and an empty text stays
// empty.
TEST(StandardError, FullStopIsAddedAfterCharactersThatSortAfterIt)
{
    const struct {
        const char *failure;
        const char *shown;
    } cases[] = {
        // clang-format off
        {"abc", "abc."},
        {"abc.", "abc."},
        {"a-", "a-"},          // '-' sorts before '.'
        {"\"x\"", "\"x\""},    // so does the quote
        {"x/", "x/."},         // '/' sorts after '.'
        {"整数", "整数."},
        {"", ""},
        // clang-format on
    };
    for (const auto &c : cases)
        EXPECT_EQ(ErrorMessageText(QString::fromUtf8(c.failure)), QString::fromUtf8(c.shown)) << c.failure;
}

// Dispatch catches the exception the handler throws and turns it into one error box. Work the
// handler did before the throw is not undone.
TEST(StandardError, AFailedHandlerEndsWithTheErrorBoxAndKeepsWhatItChanged)
{
    FakeEnvironmentScope scope;
    int changed = 0;
    Application->Dispatch([&] {
        changed = 1;
        throw FileError(QStringLiteral("无法打开文件 \"/x/yd.qorv\""));
        changed = 2; // never reached
    });
    EXPECT_EQ(changed, 1);
    // The caption is the program's title. The text gets no full stop added, because it ends with
    // '"', which sorts before '.'.
    ASSERT_EQ(scope.env().boxes.size(), 1);
    EXPECT_EQ(scope.env().boxes[0].kind, ShownBox::Error);
    EXPECT_EQ(scope.env().boxes[0].caption, QStringLiteral("Sumbly"));
    EXPECT_EQ(scope.env().boxes[0].text, QStringLiteral("无法打开文件 \"/x/yd.qorv\""));

    // The program runs on: the next handler works as usual.
    Application->Dispatch([&] { changed = 3; });
    EXPECT_EQ(changed, 3);
    EXPECT_EQ(scope.env().boxes.size(), 1);
}

TEST(StandardError, ANumberTextThatIsNoWholeNumberFails)
{
    // Blanks before, a sign, then decimal digits to the end, within 32 bits.
    const struct {
        const char16_t *text;
        int value;
    } accepted[] = {
        // clang-format off
        {u"42", 42},
        {u"-7", -7},
        {u"+7", 7},
        {u"0012", 12},
        {u"   5", 5},
        {u" -0", 0},
        {u"2147483647", 2147483647},
        {u"-2147483648", -2147483647 - 1},
        {u"00000000002147483647", 2147483647},
        // clang-format on
    };
    for (const auto &c : accepted)
        EXPECT_EQ(StrToInt(QString::fromUtf16(c.text)), c.value) << QString::fromUtf16(c.text).toStdString();

    // Each refused text must throw ConvertError. On failure it is printed percent-encoded, so that
    // NULs, tabs and other blanks stay visible.
    const QString refused[] = {
        // clang-format off
        u""_s, u" "_s, u"+"_s, u"-"_s, u"+-1"_s, u"- 1"_s,
        u"abc"_s, u"1.5"_s, u"12a"_s, u"8 1"_s, u"0x1A"_s, u"1e3"_s,
        u"2147483648"_s, u"-2147483649"_s, u"99999999999"_s, u"00000000009999999999"_s,
        u"7 "_s,                                                          // a blank after
        u"\t7"_s, u"7\t"_s, u"\n7"_s, u"4\n"_s, u"14\r\n1+1=2"_s, u"\r7"_s,  // tabs, line breaks
        QString::fromUtf16(u"7\0abc", 5), QString::fromUtf16(u"7\0", 2),  // a NUL and what follows
        u"\u00a07"_s, u"\u30007"_s,                                       // other blanks
        u"\uff17"_s, u"\u0663"_s, u"\u00b2"_s,                            // full-width, Arabic, superscript
        u"\uff0b7"_s, u"\u22127"_s,                                       // other signs
        // clang-format on
    };
    for (const QString &text : refused)
        EXPECT_THROW(StrToInt(text), ConvertError) << text.toUtf8().toPercentEncoding().toStdString();

    // The message names the text as it stands.
    FakeEnvironmentScope scope;
    // Under Dispatch the ConvertError becomes a box. Its text quotes the input exactly, trailing
    // blank included, and already ends with a full stop.
    Application->Dispatch([] { StrToInt(QStringLiteral("99999999999")); });
    Application->Dispatch([] { StrToInt(QStringLiteral("7 ")); });
    ASSERT_EQ(scope.env().boxes.size(), 2);
    EXPECT_EQ(scope.env().boxes[0].text, QStringLiteral("'99999999999' is not a valid integer value."));
    EXPECT_EQ(scope.env().boxes[1].text, QStringLiteral("'7 ' is not a valid integer value."));
}

// An exception thrown in an event handler on a thread other than the window thread must not open a
// box. Its text must still reach the log.
TEST(StandardError, AFailureOffTheWindowThreadIsLoggedAndShowsNoBox)
{
    FakeEnvironmentScope scope;
    const LogCapture log;
    // An object of a worker thread whose event handler fails, as one of Qt's
    // own loader threads may.
    std::unique_ptr<QThread> worker(QThread::create([] {
        struct Failing : QObject {
            bool event(QEvent *) override { throw FileError(QStringLiteral("无法打开文件 \"x.wav\"")); }
        } failing;
        QEvent event(QEvent::User);
        QCoreApplication::sendEvent(&failing, &event);
    }));
    worker->start();
    // The 5000 ms limit keeps a hung worker from stalling the test. An unfinished thread fails the
    // assertion instead.
    ASSERT_TRUE(worker->wait(5000));
    EXPECT_TRUE(scope.env().boxes.isEmpty());
    EXPECT_TRUE(log.logged().contains(QStringLiteral("无法打开文件 \"x.wav\"")));
}

TEST(Messages, PlainMessageIsCaptionedWithTheTitle)
{
    FakeEnvironmentScope scope;
    ShowMessage(QStringLiteral("你有十分钟时间竞赛！"));
    ASSERT_EQ(scope.env().boxes.size(), 1);
    EXPECT_EQ(scope.env().boxes[0].kind, ShownBox::Message);
    EXPECT_EQ(scope.env().boxes[0].caption, QStringLiteral("Sumbly"));
}

namespace {

// Opens a real box with show() and hands it to look() once it is on the
// screen; Enter, wherever the focus is then, closes it.
void lookAtRealBox(const std::function<void()> &show, const std::function<void(QWidget *)> &look)
{
    bool looked = false;
    // A zero-delay timer fires from the event loop that show() runs while the box is modal, so the
    // box is the active modal widget at that moment. If no modal widget exists, looked stays false
    // and the check after show() fails.
    QTimer::singleShot(0, [&] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box)
            return;
        looked = true;
        EXPECT_TRUE(QTest::qWaitForWindowActive(box));
        look(box);
        QWidget *focus = QApplication::focusWidget();
        // Enter goes to the widget that has the focus, because look() may have moved the focus,
        // for example by clicking into the text. The box itself gets it when nothing has focus.
        QTest::keyClick(focus ? focus : box, Qt::Key_Return);
        EXPECT_FALSE(box->isVisible()) << "Enter leaves the box open";
        // close() runs even after a passing check, so show() always returns and the next case can
        // start.
        box->close();
    });
    show();
    EXPECT_TRUE(looked);
}

// The parts of a window as a screen reader finds them.
void collectAccessible(QAccessibleInterface *part, QList<QAccessibleInterface *> &parts)
{
    // Walks the tree depth first and appends each part before its own children. A null child is
    // skipped together with its subtree.
    for (int i = 0; i < part->childCount(); ++i) {
        if (QAccessibleInterface *child = part->child(i)) {
            parts.append(child);
            collectAccessible(child, parts);
        }
    }
}

} // namespace

TEST(Messages, RealBoxesStayOnTheScreenAndShowTheirWholeText)
{
    // At most about 500 pixels wide, whatever the text.
    constexpr int widest = 500;
    // 5000 digits with no blank give no place to break a line, so this text must both wrap and
    // need the scroll bar.
    const QString digits(5000, QLatin1Char('7'));
    const QString path = QStringLiteral("/home/xiaoming/") +
                         QStringLiteral("records_of_the_second_term_").repeated(12) +
                         QStringLiteral("/Lxdui/2008-5-12.txt");
    const struct {
        const char *name;
        bool error;
        // wraps tells whether the message's first block lays out as more than one line; scrolls
        // tells whether the vertical scroll bar shows.
        QString text;
        bool wraps, scrolls;
    } cases[] = {
        {"short message", false, QStringLiteral("你有十分钟时间竞赛！"), false, false},
        {"short error", true, QStringLiteral("无法打开文件 \"/x/yd.qorv\"."), false, false},
        {"long with blanks", true, QStringLiteral("The quick brown fox jumps over the lazy dog. ").repeated(12), true,
         false},
        {"5000 digits", true, QStringLiteral("'%1' is not a valid integer value.").arg(digits), true, true},
        {"long path", true, QStringLiteral("无法写入文件 \"%1\"：权限被拒绝.").arg(path), true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A real Environment, not the fake, so that actual Qt dialogs are built and inspected.
        Environment real;
        lookAtRealBox(
            [&] {
                c.error ? real.showError(QStringLiteral("Sumbly"), c.text)
                        : real.showMessage(QStringLiteral("Sumbly"), c.text);
            },
            [&](QWidget *box) {
                EXPECT_EQ(box->windowTitle(), QStringLiteral("Sumbly"));
                EXPECT_TRUE(box->isModal());
                const QList<QPushButton *> buttons = box->findChildren<QPushButton *>();
                ASSERT_EQ(buttons.size(), 1);
                EXPECT_EQ(buttons[0]->text(), QStringLiteral("确定"));

                const QRect screen = box->screen()->availableGeometry();
                EXPECT_LE(box->width(), widest);
                // frameGeometry includes the window frame, so the whole decorated box must lie
                // inside the screen's available area.
                EXPECT_TRUE(screen.contains(box->frameGeometry()))
                    << qPrintable(QDebug::toString(box->frameGeometry()));

                // Read as an alert with the caption, the message as
                // it is, and an icon for an error only.
                QAccessibleInterface *alert = QAccessible::queryAccessibleInterface(box);
                EXPECT_EQ(alert->role(), QAccessible::AlertMessage);
                EXPECT_EQ(alert->text(QAccessible::Name), QStringLiteral("Sumbly"));
                QList<QAccessibleInterface *> parts;
                collectAccessible(alert, parts);
                QWidget *text = nullptr;
                int icons = 0;
                for (QAccessibleInterface *part : std::as_const(parts)) {
                    // The part that reads the message is found by its role together with its exact
                    // text. This proves the text is shown unaltered and unshortened.
                    if (part->role() == QAccessible::StaticText && part->text(QAccessible::Name) == c.text)
                        text = qobject_cast<QWidget *>(part->object());
                    // Only visible graphics count as icons, so a hidden icon label in a plain
                    // message does not count as one.
                    icons += part->role() == QAccessible::Graphic && !part->state().invisible;
                }
                EXPECT_EQ(icons, c.error ? 1 : 0);
                ASSERT_NE(text, nullptr) << "no label reads the message";

                // Each line within the width, every line on show or
                // within reach of the scroll bar.
                auto *area = qobject_cast<QTextEdit *>(text);
                ASSERT_NE(area, nullptr) << "the text cannot scroll";
                const QTextDocument *lines = area->document();
                const qreal height = lines->size().height();
                const int shown = area->viewport()->height();
                EXPECT_LE(lines->idealWidth(), area->viewport()->width());
                EXPECT_EQ(lines->firstBlock().layout()->lineCount() > 1, c.wraps);
                EXPECT_EQ(area->verticalScrollBar()->isVisible(), c.scrolls);
                if (c.scrolls)
                    EXPECT_GE(area->verticalScrollBar()->maximum() + shown, std::floor(height));
                else
                    EXPECT_LE(height, shown);
            });
    }
}

TEST(Messages, ARealBoxIsAsWideAsItsTitleNeeds)
{
    // The window manager draws the title in the title bar's font, often
    // bold, beside the frame's buttons: at least three of them, each about
    // as wide as the bar is high.
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const QFontMetrics metrics(font);
    const struct {
        QString title, text;
    } cases[] = {
        {QStringLiteral("Sumbly"), QStringLiteral("考试结束！")},
        {QStringLiteral("Sumbly"), QStringLiteral("你忘记写名字了")},
        {QStringLiteral("Sumbly 口算练习与考场"), QStringLiteral("好")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        Environment real;
        lookAtRealBox([&] { real.showMessage(c.title, c.text); },
                      [&](QWidget *box) {
                          // The bar height is the larger of the style's title bar metric and the
                          // font height, so a small metric cannot understate it. A bar of 30
                          // pixels and a title 120 pixels wide call for a box at least 210 pixels
                          // wide.
                          const int bar = std::max(box->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, box),
                                                   metrics.height());
                          EXPECT_GE(box->width(), metrics.horizontalAdvance(c.title) + 3 * bar);
                      });
    }
}

TEST(Messages, TheOkButtonHasItsCaptionAloneWhereTheDesktopGivesDialogButtonsPictures)
{
    // As desktops whose theme puts pictures on dialog buttons.
    class ButtonsWithPictures : public QProxyStyle {
    public:
        using QProxyStyle::QProxyStyle;
        int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                      QStyleHintReturn *returned) const override
        {
            // Only this one hint is overridden; every other hint comes from the wrapped Fusion
            // style.
            if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
                return 1;
            return QProxyStyle::styleHint(hint, option, widget, returned);
        }
    };
    // QApplication takes ownership of the style given to setStyle.
    QApplication::setStyle(new ButtonsWithPictures(QStyleFactory::create(QStringLiteral("Fusion"))));
    Environment real;
    for (const bool error : {false, true}) {
        SCOPED_TRACE(error ? "error" : "message");
        lookAtRealBox(
            [&] {
                error ? real.showError(QStringLiteral("Sumbly"), QStringLiteral("x"))
                      : real.showMessage(QStringLiteral("Sumbly"), QStringLiteral("x"));
            },
            [](QWidget *box) {
                const QList<QPushButton *> buttons = box->findChildren<QPushButton *>();
                ASSERT_EQ(buttons.size(), 1);
                // Even with a style that asks for pictures on dialog buttons, the single button
                // must have no icon.
                EXPECT_TRUE(buttons[0]->icon().isNull());
            });
    }
}

TEST(Messages, TheTextOfARealBoxCanBeCopiedAndEnterStillClosesIt)
{
    const QString message = QStringLiteral("无法打开文件 \"/x/yd.qorv\".");
    Environment real;
    lookAtRealBox([&] { real.showError(QStringLiteral("Sumbly"), message); },
                  [&](QWidget *box) {
                      auto *text = box->findChild<QTextEdit *>();
                      ASSERT_NE(text, nullptr);
                      // Dragged over with the mouse, which gives it the focus.
                      QWidget *page = text->viewport();
                      // The drag runs across the middle of the viewport from edge to edge. It
                      // selects the whole one-line message and gives the text area the focus.
                      const QPoint start(1, page->height() / 2), end(page->width() - 1, page->height() / 2);
                      QTest::mousePress(page, Qt::LeftButton, {}, start);
                      QTest::mouseMove(page, end);
                      QTest::mouseRelease(page, Qt::LeftButton, {}, end);
                      // Ctrl+C goes to whatever has the focus after the drag. lookAtRealBox then
                      // sends Enter to that same text area, which checks that Enter still closes
                      // the box.
                      QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
                      EXPECT_EQ(QGuiApplication::clipboard()->text(), message);
                  });
}

TEST(Messages, ARealBoxBelongsToTheWindowInFront)
{
    TForm activity;
    QWidget *owner = nullptr;
    // The timer fires inside activity's modal loop, so activity is the window in front when
    // ShowMessage opens its box.
    QTimer::singleShot(0, [&] {
        lookAtRealBox([] { ShowMessage(QStringLiteral("保存完成！")); },
                      [&](QWidget *box) { owner = box->parentWidget(); });
        // Close ends the modal loop so ShowModal returns. The owner is only checked afterwards.
        activity.Close();
    });
    activity.ShowModal();
    EXPECT_EQ(owner, &activity);
}

TEST(ProgramFolder, RelativePathsJoinWithSlashes)
{
    FakeEnvironmentScope scope;
    scope.env().folder = QStringLiteral("/opt/sumbly");
    // Backslashes in the relative path become slashes, and the folder and path are joined with a
    // single '/'.
    EXPECT_EQ(Application->programPath(QStringLiteral("Sound\\tishi.WAV")),
              QStringLiteral("/opt/sumbly/Sound/tishi.WAV"));
    // A folder ending in '/' must not produce a doubled slash.
    scope.env().folder = QStringLiteral("/opt/sumbly/");
    EXPECT_EQ(Application->programPath(QStringLiteral("database\\yd.qorv")),
              QStringLiteral("/opt/sumbly/database/yd.qorv"));

    // PlayProgramSound resolves its path the same way and records it with the fake environment
    // rather than playing it.
    PlayProgramSound(QStringLiteral("Sound\\dui.wav"));
    EXPECT_EQ(scope.env().sounds, QStringList{QStringLiteral("/opt/sumbly/Sound/dui.wav")});
}

TEST(ProgramFolder, IsTheExecutablesFolderNotTheWorkingFolder)
{
    Environment real;
    // The folder must be the executable's directory, which can differ from the working folder the
    // test runs in.
    EXPECT_EQ(real.programFolder(), QCoreApplication::applicationDirPath());
}

TEST(LocaleText, DatesInTheShortFormatAndFitForFileNames)
{
    const QDate day(2008, 5, 12);
    const struct {
        const char *locale;
        const char *text;
        const char *fileText;
    } cases[] = {
        {"zh_CN", "2008/5/12", "2008-5-12"},
        {"en_US", "5/12/08", "5-12-08"},
        {"en_GB", "12/05/2008", "12-05-2008"},
        {"de_DE", "12.05.08", "12.05.08"},
    };
    for (const auto &c : cases) {
        const QLocale locale(QString::fromLatin1(c.locale));
        EXPECT_EQ(DateToStr(day, locale), QString::fromLatin1(c.text)) << c.locale;
        EXPECT_EQ(DateFileText(day, locale), QString::fromLatin1(c.fileText)) << c.locale;
    }

    FakeEnvironmentScope scope;
    // TodayText and TodayFileText take the day from the fake environment and the locale from
    // userLocale. The expectations match the same day as above in zh_CN.
    scope.env().userLocale = QLocale(QStringLiteral("zh_CN"));
    EXPECT_EQ(TodayText(), QStringLiteral("2008/5/12"));
    EXPECT_EQ(TodayFileText(), QStringLiteral("2008-5-12"));
}

TEST(LocaleText, DecimalSeparatorOfTheUser)
{
    EXPECT_EQ(DecimalSeparator(QLocale(QStringLiteral("de_DE"))), QStringLiteral(","));
    EXPECT_EQ(DecimalSeparator(QLocale(QStringLiteral("zh_CN"))), QStringLiteral("."));
    // The C locale is the fallback and gives '.'.
    EXPECT_EQ(DecimalSeparator(QLocale::c()), QStringLiteral("."));
}

TEST(RandomGenerator, SameSeedSameDraws)
{
    // Reseeding with the same value must repeat all 50 draws.
    SetRandSeed(2024);
    std::vector<int> first;
    for (int i = 0; i < 50; ++i)
        first.push_back(Random(1000));
    SetRandSeed(2024);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(Random(1000), first[i]);

    SetRandSeed(2025);
    int same = 0;
    for (int i = 0; i < 50; ++i)
        same += Random(1000) == first[i];
    // With a bound of 1000, two unrelated sequences agree by chance about 0.05 times in 50 draws.
    // Five or more agreements suggests the seed is ignored.
    EXPECT_LT(same, 5);
}

TEST(RandomGenerator, DrawsStayBelowTheBound)
{
    SetRandSeed(7);
    // The bounds run from 1 up to the largest int, so a draw must never overflow or reach n at
    // either end.
    for (int n : {1, 2, 3, 10, 100, 10000, 2147483647}) {
        for (int i = 0; i < 2000; ++i) {
            const int r = Random(n);
            ASSERT_GE(r, 0) << n;
            ASSERT_LT(r, n) << n;
        }
    }
    // With a bound of 1 the only possible draw is 0.
    EXPECT_EQ(Random(1), 0);
}

TEST(RandomGenerator, DrawsAreUniform)
{
    SetRandSeed(99);
    const int n = 6;
    const int draws = 60000;
    std::vector<int> counts(n);
    for (int i = 0; i < draws; ++i)
        ++counts[Random(n)];
    double chi = 0;
    for (int c : counts)
        chi += (c - draws / double(n)) * (c - draws / double(n)) / (draws / double(n));
    EXPECT_LT(chi, 20.5); // 5 degrees of freedom, p < 0.001
}

TEST(RandomGenerator, SeedsFromTheLow32BitsOfTheClock)
{
    FakeEnvironmentScope scope;
    // The two clock values share the low 32 bits 0x0000abcd and differ only above them. Randomize
    // must therefore give the same first draw for both.
    scope.env().ticks = 0x1234'0000'0000'abcdULL;
    Randomize();
    const int a = Random(1'000'000);
    scope.env().ticks = 0x9999'0000'0000'abcdULL;
    Randomize();
    EXPECT_EQ(Random(1'000'000), a);
    // Changing only the lowest bit changes the seed, so the first draw must differ.
    scope.env().ticks = 0x1234'0000'0000'abceULL;
    Randomize();
    EXPECT_NE(Random(1'000'000), a);
}

TEST(Sound, MissingOrUnplayableFilesArePassedOverQuickly)
{
    QTemporaryDir dir;
    QFile junk(dir.filePath(QStringLiteral("junk.wav")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("RIFF not really a sound");
    junk.close();
    // A short valid WAV: 100 samples of silence.
    QFile wav(dir.filePath(QStringLiteral("ok.wav")));
    ASSERT_TRUE(wav.open(QIODevice::WriteOnly));
    QByteArray header("RIFF\xec\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00\x22\x56\x00\x00\x44\xac\x00\x00"
                      "\x02\x00\x10\x00"
                      "data\xc8\x00\x00\x00",
                      44);
    wav.write(header + QByteArray(200, '\0'));
    wav.close();

    QElapsedTimer clock;
    clock.start();
    // The list covers a missing file, a broken one, and one valid file played twice in a row. None
    // of them may block or take long.
    for (const QString &name :
         {QStringLiteral("none.wav"), QStringLiteral("junk.wav"), QStringLiteral("ok.wav"), QStringLiteral("ok.wav")})
        SoundPlayer::instance().play(dir.filePath(name));
    // The 100 ms wait lets asynchronous errors arrive, and it counts towards the 3000 ms limit.
    QTest::qWait(100); // let the back end report whatever it reports
    EXPECT_LT(clock.elapsed(), 3000);
    // The player must stay usable after bad files; a failed file must not switch sound off.
    EXPECT_TRUE(SoundPlayer::instance().available());
}

TEST(Sound, TheSoundsMadeReadyAreTheFoldersWavFilesOfAnyCase)
{
    QTemporaryDir dir;
    // Only names that end in ".wav", in any case, count. "wav", "d.wav.bak" and the hidden ".wav"
    // are expected to be left out.
    for (const char *name : {"b.wav", "A.WAV", "c.Wav", "notes.txt", "wav", "d.wav.bak", ".wav"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // A directory named e.wav must not be taken for a sound.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("e.wav")));
    const auto in = [&](const char *name) { return dir.filePath(QString::fromLatin1(name)); };
    // A hidden file is passed over, as the folder shows it to no one.
    EXPECT_EQ(SoundFiles(dir.path()), QStringList({in("A.WAV"), in("b.wav"), in("c.Wav")}));
    EXPECT_TRUE(SoundFiles(dir.filePath(QStringLiteral("missing"))).isEmpty());
}

TEST(CursorTable, IndexOneShowsTheLoadedCursorOrTheArrow)
{
    QWidget control;
    // With the entry cleared, the control gets no cursor of its own, so WA_SetCursor stays off and
    // it shows the arrow.
    ClearTableCursor(1);
    SetControlCursor(&control, 1);
    EXPECT_FALSE(control.testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(control.cursor().shape(), Qt::ArrowCursor);

    // The named resource loads as a 32x32 cursor whose hot spot is the top left corner.
    const auto pencil = LoadCursorResource(QStringLiteral("ZUK"));
    ASSERT_TRUE(pencil.has_value());
    EXPECT_EQ(pencil->hotSpot(), QPoint(0, 0));
    EXPECT_EQ(pencil->pixmap().size(), QSize(32, 32));
    // On a screen of ratio 2 it has twice the pixels and the same size.
    const auto sharp = LoadCursorResource(QStringLiteral("ZUK"), 2);
    ASSERT_TRUE(sharp.has_value());
    EXPECT_EQ(sharp->pixmap().size(), QSize(64, 64));
    EXPECT_EQ(sharp->pixmap().deviceIndependentSize(), QSizeF(32, 32));
    EXPECT_EQ(sharp->hotSpot(), QPoint(0, 0));

    // Once filled, index 1 gives the loaded bitmap cursor instead of the arrow.
    EXPECT_TRUE(SetTableCursor(1, QStringLiteral("ZUK")));
    SetControlCursor(&control, 1);
    EXPECT_EQ(control.cursor().shape(), Qt::BitmapCursor);

    // A standard constant maps to the matching Qt shape, not to a table entry.
    SetControlCursor(&control, crHandPoint);
    EXPECT_EQ(control.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_FALSE(LoadCursorResource(QStringLiteral("NOPE")).has_value());
    // A name that does not load returns false and leaves the index empty.
    EXPECT_FALSE(SetTableCursor(2, QStringLiteral("NOPE")));
    EXPECT_FALSE(HasTableCursor(2));
}

namespace {

class ProbeForm;
// CreateForm is handed this pointer by reference. The tests read it back to see whether it already
// points at the window while FormCreate runs.
ProbeForm *Probe = nullptr;

class ProbeForm : public TForm {
public:
    using TForm::TForm;
    bool namedAtCreation = false;
    bool fail = false;
    // Static so that a test can ask for the failure before CreateForm constructs the window.
    static bool failNext;

protected:
    void FormCreate(QObject *) override
    {
        // True only if CreateForm stored the new window in Probe before calling FormCreate.
        namedAtCreation = Probe == this;
        if (failNext)
            throw FileError(QStringLiteral("无法打开文件 \"x\""));
    }
};
bool ProbeForm::failNext = false;

} // namespace

TEST(WindowFactory, TheNameRefersToTheWindowDuringItsCreation)
{
    FakeEnvironmentScope scope;
    Application->CreateForm(Probe);
    ASSERT_NE(Probe, nullptr);
    EXPECT_TRUE(Probe->namedAtCreation);
    // std::exchange deletes the window and clears Probe, so a later test starts from null.
    delete std::exchange(Probe, nullptr);
}

TEST(WindowFactory, AWindowWhoseCreationFailsStillExists)
{
    FakeEnvironmentScope scope;
    // The flag is cleared right after the call, so the next ProbeForm is created normally.
    ProbeForm::failNext = true;
    Application->CreateForm(Probe);
    ProbeForm::failNext = false;
    ASSERT_NE(Probe, nullptr);
    ASSERT_EQ(scope.env().boxes.size(), 1);
    EXPECT_EQ(scope.env().boxes[0].kind, ShownBox::Error);
    // The window whose FormCreate threw is still a usable object that can be shown.
    Probe->show();
    EXPECT_TRUE(Probe->isVisible());
    delete std::exchange(Probe, nullptr);
}

namespace {

// A window that tells which of its kind it is, and what it went through.
class AheadForm;
// Read in FormCreate to see whether CreateForm has already stored the window being created.
AheadForm *Ahead = nullptr;

class AheadForm : public TForm {
public:
    // Each construction takes the next number from built, so serial tells one window apart from
    // another.
    explicit AheadForm(QWidget *parent) : TForm(parent), serial(++built) {}
    static inline int built = 0;
    const int serial;
    int creations = 0;
    bool shownBeforeCreation = false;
    bool namedAtCreation = false;

protected:
    void FormCreate(QObject *) override
    {
        ++creations;
        // Qt sets WA_WState_ExplicitShowHide once show() or hide() has been called. It stays unset
        // for a window never shown or hidden before creation.
        shownBeforeCreation = testAttribute(Qt::WA_WState_ExplicitShowHide);
        namedAtCreation = Ahead == this;
    }
};

} // namespace

TEST(WindowFactory, AWindowBuiltAheadIsCreatedWhenTakenAndReplacedOnceReleased)
{
    FakeEnvironmentScope scope;
    TForm *owner = nullptr;
    // The first window created becomes the owner: the windows built ahead appear among its
    // children.
    Application->CreateForm(owner);
    // built is static and shared by all tests, so it is reset here to count only this test's
    // windows.
    AheadForm::built = 0;

    Application->PrepareForm<AheadForm>();
    // PrepareForm only schedules the build for an idle moment. Nothing may be constructed during
    // the call itself.
    EXPECT_EQ(AheadForm::built, 0) << "built at once, not when the program is idle";
    // qWaitFor keeps the event loop running until the idle build happens, or until its default
    // timeout runs out.
    ASSERT_TRUE(QTest::qWaitFor([] { return Application->HasPreparedForm<AheadForm>(); }));
    const QList<AheadForm *> waiting = owner->findChildren<AheadForm *>();
    ASSERT_EQ(waiting.size(), 1);
    EXPECT_EQ(waiting[0]->creations, 0) << "its creation handler ran ahead";
    EXPECT_FALSE(waiting[0]->isVisible());

    // The first choice takes it: created then, never shown before.
    Application->CreateForm(Ahead);
    ASSERT_EQ(Ahead, waiting[0]);
    EXPECT_EQ(Ahead->creations, 1);
    EXPECT_TRUE(Ahead->namedAtCreation);
    EXPECT_FALSE(Ahead->shownBeforeCreation);
    EXPECT_FALSE(Application->HasPreparedForm<AheadForm>());

    // A second one meanwhile is a new window, never the one in use.
    AheadForm *second = nullptr;
    // While the prepared window is in use, another request builds a fresh window and creates it at
    // once.
    Application->CreateForm(second);
    EXPECT_NE(second, Ahead);
    EXPECT_EQ(second->creations, 1);
    delete second;

    // Once the first is released, the next is built ahead, new.
    const int builtBefore = AheadForm::built;
    // Deleting the taken window is what lets a replacement be built. Its serial shows it is newly
    // constructed.
    delete std::exchange(Ahead, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([] { return Application->HasPreparedForm<AheadForm>(); }));
    EXPECT_EQ(AheadForm::built, builtBefore + 1);
    Application->CreateForm(Ahead);
    EXPECT_EQ(Ahead->serial, AheadForm::built);
    EXPECT_EQ(Ahead->creations, 1);
    delete std::exchange(Ahead, nullptr);

    // Once the program stops building ahead, what waits goes and nothing new comes.
    ASSERT_TRUE(QTest::qWaitFor([] { return Application->HasPreparedForm<AheadForm>(); }));
    // Stopping removes the window still waiting, so the owner has no AheadForm children left.
    Application->StopPreparingForms();
    EXPECT_TRUE(owner->findChildren<AheadForm *>().isEmpty());
    delete owner;
}

TEST(Stacking, OnTopWindowsGiveWayToEachModalWindowAndMessageAndComeBackInTurn)
{
    FakeEnvironmentScope scope;
    TForm owner;
    TForm activity(&owner);
    owner.show();
    // The style is set after show() so that the window handle exists and carries the stay-on-top
    // flag.
    owner.setFormStyle(TFormStyle::fsStayOnTop);
    const auto onTop = [](const TForm &form) {
        // On-top is read from the native window's flags, since FormStyle itself is expected to
        // stay unchanged.
        return bool(form.windowHandle() && form.windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    };
    ASSERT_TRUE(onTop(owner));

    struct Seen {
        bool owner, activity;
    };
    // Each starting value is the opposite of what the test expects, so a hook that never runs
    // makes the checks fail.
    Seen inModal{true, false}, inMessage{true, true}, afterMessage{true, false};
    // The fake environment calls this while the box counts as open, which records both windows'
    // flags at that moment.
    scope.env().whileBoxOpen = [&](const ShownBox &) { inMessage = {onTop(owner), onTop(activity)}; };
    QTimer::singleShot(0, [&] {
        // The activity window, itself put on top, shows a message.
        activity.setFormStyle(TFormStyle::fsStayOnTop);
        inModal = {onTop(owner), onTop(activity)};
        // While a message is open, both windows must give up their on-top flag; afterwards only
        // the front window takes it back.
        ShowMessage(QStringLiteral("x"));
        afterMessage = {onTop(owner), onTop(activity)};
        activity.Close();
    });
    // ShowModal returns once activity.Close runs in the timer. By then the owner must be on top
    // again.
    activity.ShowModal();

    EXPECT_FALSE(inModal.owner);
    EXPECT_TRUE(inModal.activity);
    EXPECT_FALSE(inMessage.owner);
    EXPECT_FALSE(inMessage.activity);
    EXPECT_FALSE(afterMessage.owner);
    EXPECT_TRUE(afterMessage.activity);
    EXPECT_TRUE(onTop(owner));
    // Their styles never changed.
    EXPECT_EQ(owner.FormStyle(), TFormStyle::fsStayOnTop);
    EXPECT_EQ(activity.FormStyle(), TFormStyle::fsStayOnTop);
}
