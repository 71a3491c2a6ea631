// The components and the frame cycle.
#include "context_menu.h"
#include "fake_environment.h"
#include "log_capture.h"
#include "platform/controls.h"
#include "platform/errors.h"
#include "platform/framecycle.h"

#include <QAccessible>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMimeData>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Six hidden pictures sit at the same place in one shown parent and are handed to the frame-cycle
// code as AnimationFrames. The helpers then read back which pictures are visible and which lies on
// top.
struct Frames {
    QWidget parent;
    std::array<TImage *, 6> images{};
    Frames()
    {
        for (auto &image : images) {
            image = new TImage(&parent);
            image->setGeometry(32, 40, 41, 41);
            image->hide();
        }
        parent.show();
    }
    AnimationFrames frames() const
    {
        AnimationFrames f;
        // AnimationFrames is filled by copying the six pointers into it from its start, so it must
        // have room for at least six.
        std::copy(images.begin(), images.end(), f.begin());
        return f;
    }
    // The frames shown, numbered 1 to 6.
    std::vector<int> shown() const
    {
        std::vector<int> result;
        for (int i = 0; i < 6; ++i)
            if (images[i]->isVisible())
                result.push_back(i + 1);
        return result;
    }
    // The frame that lies on top of the others.
    int top() const
    {
        // A parent keeps its children in stacking order, the last one on top. Walking the list
        // backwards therefore meets the topmost of the six first. The result is 0 when none of
        // them is found.
        const QObjectList &children = parent.children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            for (int i = 0; i < 6; ++i)
                if (*it == images[i])
                    return i + 1;
        return 0;
    }
};

} // namespace

// Calls 1 to 6 show frames 1 to 6 and leave the counter at the frame's number. The seventh call
// shows frame 1 again but resets the counter to 0, so frame 1 also shows on the eighth call
// (counter 1). Frame 1 thus shows twice in a row across the wrap.
TEST(FrameCycle, NineStepsFromACleanStart)
{
    Frames f;
    int step = 0;
    const struct {
        int shown;
        int counter;
    } expected[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {1, 0}, {1, 1}, {2, 2}};
    for (const auto &e : expected) {
        FrameCycleStep(f.frames(), step);
        EXPECT_EQ(f.shown(), std::vector<int>{e.shown});
        EXPECT_EQ(step, e.counter);
    }
}

// Each of the first six steps raises the frame it shows, so that frame ends up on top.
TEST(FrameCycle, ShownFrameComesToTheFrontExceptOnTheSeventhStep)
{
    Frames f;
    int step = 0;
    for (int k = 1; k <= 6; ++k) {
        FrameCycleStep(f.frames(), step);
        EXPECT_EQ(f.top(), k);
    }
    FrameCycleStep(f.frames(), step); // step 7: frame 1 shown, frame 6 stays on top
    EXPECT_EQ(f.top(), 6);
}

// The counter holds the number of the frame last shown: starting from 4, the next call shows frame
// 5 and leaves 5.
TEST(FrameCycle, ACounterLeftByAnEarlierRunContinues)
{
    Frames f;
    int step = 4;
    FrameCycleStep(f.frames(), step);
    EXPECT_EQ(f.shown(), std::vector<int>{5});
    EXPECT_EQ(step, 5);
}

// ToStart puts every frame at the start column. Each Step moves them one column left until they
// reach the end column 17, and it returns true once they are there. From 20 that takes three steps
// (19, 18, 17), and only the third returns true. A runner starting at 10, left of its end, never
// moves and never reports arriving.
TEST(Runner, WalksAColumnATickAndStopsAtItsEndColumn)
{
    const struct {
        const char *name;
        int start;
        int steps;
        int column;
        bool up;
    } cases[] = {
        {"one step", 20, 1, 19, false},   {"a column short", 20, 2, 18, false}, {"arrives", 20, 3, 17, true},
        {"stays there", 20, 5, 17, true}, {"starts there", 17, 1, 17, true},    {"left of it", 10, 2, 10, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Frames f;
        const Runner runner{c.start, 17};
        runner.ToStart(f.frames());
        bool up = false;
        for (int i = 0; i < c.steps; ++i)
            up = runner.Step(f.frames());
        EXPECT_EQ(up, c.up);
        for (const TImage *image : f.images)
            EXPECT_EQ(image->pos(), QPoint(c.column, 40)); // together, each on its own top
    }
}

// The timer fires every 200 ms from its construction. Enabling it again after 120 ms must not
// restart the period. The first tick therefore comes near 200 ms, under the 300 ms bound, where a
// restart would put it near 320 ms.
TEST(Timer, EnablingARunningTimerKeepsItsPeriod)
{
    TTimer timer(nullptr, 200, true);
    int ticks = 0;
    QElapsedTimer clock;
    clock.start();
    qint64 firstTick = -1;
    timer.OnTimer = [&](QObject *) {
        if (++ticks == 1)
            firstTick = clock.elapsed();
    };
    QTest::qWait(120);
    timer.setEnabled(true); // already running: no restart
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks > 0; }, 1000));
    EXPECT_LT(firstTick, 300);

    // Once disabled, 450 ms pass (more than two periods) with no further tick.
    timer.setEnabled(false);
    const int stopped = ticks;
    QTest::qWait(450);
    EXPECT_EQ(ticks, stopped);
}

// The edit box must keep the focus through the click, and the handler must receive the button
// itself as the sender. A disabled button delivers no click.
TEST(SpeedButton, ClicksWithoutTakingTheFocusAndNotWhenDisabled)
{
    QWidget window;
    auto *edit = new TEdit(&window);
    auto *button = new TSpeedButton(&window);
    button->setGeometry(0, 40, 80, 30);
    window.show();
    QApplication::setActiveWindow(&window);
    edit->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), edit);
    int clicks = 0;
    button->OnClick = [&](QObject *sender) {
        EXPECT_EQ(sender, button);
        ++clicks;
    };
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(QApplication::focusWidget(), edit);
    button->setEnabled(false);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

// The click catches the handler's exception. The fake environment records exactly one message box,
// whose text is the exception's text with a full stop added. The button is not left pressed.
TEST(SpeedButton, AFailingClickShowsTheErrorAndTheProgramGoesOn)
{
    FakeEnvironmentScope scope;
    QWidget window;
    auto *button = new TSpeedButton(&window);
    button->resize(80, 30);
    window.show();
    button->OnClick = [](QObject *) { throw platform::Exception(QStringLiteral("boom")); };
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(scope.env().boxes.size(), 1);
    EXPECT_EQ(scope.env().boxes[0].text, QStringLiteral("boom."));
    EXPECT_FALSE(button->isDown());
}

// The filter sees every character, with Return as 13 and Backspace as 8. Setting the key to a null
// QChar drops it, and assigning another character types that one instead. So "1x2a" followed by
// Return gives "12b", and Backspace still reaches the box and removes the b.
TEST(EditBox, KeyFilterDropsOrReplacesCharacters)
{
    QWidget window;
    auto *edit = new TEdit(&window);
    window.show();
    edit->setFocus();
    QStringList seen;
    edit->OnKeyPress = [&](QObject *, QChar &key) {
        seen.append(key == QChar(13) ? QStringLiteral("CR") : key == QChar(8) ? QStringLiteral("BS") : QString(key));
        if (key == QLatin1Char('x') || key == QChar(13))
            key = QChar();
        else if (key == QLatin1Char('a'))
            key = QLatin1Char('b');
    };
    QTest::keyClicks(edit, QStringLiteral("1x2a"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(edit->text(), QStringLiteral("12b"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), QStringLiteral("12"));
    EXPECT_EQ(seen, (QStringList{"1", "x", "2", "a", "CR", "BS"}));
}

namespace {

// The ways text reaches a box other than typing.
enum class Route { MenuPaste, ShiftInsert, CtrlV, ProgramPaste, Drop, MiddleClick, CtrlShiftInsert };

const char *RouteName(Route route)
{
    const char *names[] = {"menu paste", "Shift+Insert", "Ctrl+V",           "paste()",
                           "drop",       "middle click", "Ctrl+Shift+Insert"};
    // The array is indexed by the enum's value, so its order must follow the declaration of Route.
    return names[static_cast<int>(route)];
}

bool FromSelection(Route route)
{
    // These two routes read the X11 selection; every other route reads the clipboard.
    return route == Route::MiddleClick || route == Route::CtrlShiftInsert;
}

// Pastes or drops a text into a box at the end of its text.
void PasteInto(TEdit *edit, Route route, const QString &text)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setText(text, FromSelection(route) ? QClipboard::Selection : QClipboard::Clipboard);
    // This point lies four pixels inside the right edge, halfway down, so a drop or a middle click
    // lands after the text already in the box.
    const QPoint end(edit->width() - 4, edit->height() / 2);
    switch (route) {
    case Route::MenuPaste: {
        const ContextMenu menu(edit);
        // A read-only box offers no paste.
        QAction *paste = menu.entry(QLineEdit::tr("&Paste"));
        // An ASSERT in this void helper returns only from the helper. The test goes on, but the
        // failure is still recorded.
        ASSERT_EQ(paste != nullptr, !edit->isReadOnly());
        if (paste)
            paste->trigger();
        break;
    }
    case Route::ShiftInsert:
        QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
        break;
    case Route::CtrlV:
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        break;
    case Route::ProgramPaste:
        edit->paste();
        break;
    case Route::Drop: {
        QMimeData data;
        data.setText(text);
        // The box must first accept a drag-enter event before the drop itself is delivered; a drop
        // alone would be ignored.
        QDragEnterEvent enter(end, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter);
        QDropEvent drop(end, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &drop);
        break;
    }
    case Route::MiddleClick:
        QTest::mouseClick(edit, Qt::MiddleButton, {}, end);
        break;
    case Route::CtrlShiftInsert:
        QTest::keyClick(edit, Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier);
        break;
    }
}

// Pastes or drops texts into a box each way given, and checks that the box
// takes each up to its first line break or NUL, without its key filter.
void ExpectFirstLineTaken(const QList<Route> &routes)
{
    // Each case starts with "1" in the box. The pasted text is cut at its first CR, LF or NUL:
    // "14\r\n1+1=2" leaves "114", and "\n5" adds nothing. Tabs and spaces pass through.
    const struct {
        QString pasted;
        const char *box; // after "1"
    } cases[] = {
        // clang-format off
        {QStringLiteral("56"), "156"},
        {QString::fromUtf16(u"7\0abc", 5), "17"},
        {QStringLiteral("14\r\n1+1=2"), "114"},
        {QStringLiteral("4\n"), "14"},
        {QStringLiteral("2\r3"), "12"},
        {QStringLiteral("\n5"), "1"},
        {QStringLiteral("8\t9 "), "18\t9 "}, // only line breaks and NUL end the line
        // clang-format on
    };
    QWidget window;
    auto *edit = new TEdit(&window);
    edit->setGeometry(0, 0, 300, 30);
    window.show();
    // Under a real X server on a busy machine the window may take a while.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));
    QString seen; // what the key filter saw that types something
    // Only printable characters are recorded, so any non-empty result means a pasted character
    // went through the filter.
    edit->OnKeyPress = [&](QObject *, QChar &key) {
        if (key.isPrint())
            seen += key;
    };
    for (const Route route : routes) {
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message()
                         << RouteName(route) << ": " << c.pasted.toUtf8().toPercentEncoding().data());
            edit->setText(QStringLiteral("1"));
            seen.clear();
            PasteInto(edit, route, c.pasted);
            EXPECT_EQ(edit->text(), QString::fromLatin1(c.box));
            EXPECT_EQ(seen, QString()); // the filter never sees what is pasted
        }
        // After the cases, the same route into a read-only box must leave its text as it was.
        // Read-only is cleared again before the next route.
        SCOPED_TRACE(testing::Message() << RouteName(route) << ", read-only");
        edit->setText(QStringLiteral("1"));
        edit->setReadOnly(true);
        PasteInto(edit, route, QStringLiteral("56"));
        EXPECT_EQ(edit->text(), QStringLiteral("1"));
        edit->setReadOnly(false);
    }
}

} // namespace

TEST(EditBox, APasteOrDropTakesTheTextUpToItsFirstLineBreakOrNul)
{
    ExpectFirstLineTaken({Route::MenuPaste, Route::ShiftInsert, Route::CtrlV, Route::ProgramPaste, Route::Drop});
}

// The offscreen platform has no X11 selection: tests/e2e/x11_selection.sh
// runs this under an X server.
TEST(EditBox, APasteOfTheX11SelectionTakesItUpToItsFirstLineBreakOrNul)
{
    if (!QGuiApplication::clipboard()->supportsSelection())
        GTEST_SKIP() << "no X11 selection on this platform";
    ExpectFirstLineTaken({Route::MiddleClick, Route::CtrlShiftInsert});
}

// With no filter, the context menu lists all five shortcuts. Once a filter drops Ctrl+V or turns
// Ctrl+C into another character, those two shortcuts vanish from the menu. The three the filter
// lets through remain.
TEST(EditBox, MenuShowsNoShortcutItsKeyFilterRefuses)
{
    QWidget window;
    auto *edit = new TEdit(&window);
    window.show();
    edit->setText(QStringLiteral("12"));
    QGuiApplication::clipboard()->setText(QStringLiteral("3"));
    const QStringList all{"Ctrl+Z", "Ctrl+X", "Ctrl+C", "Ctrl+V", "Ctrl+A"};
    {
        const ContextMenu menu(edit);
        ASSERT_NE(menu.menu(), nullptr);
        for (const QString &shortcut : all)
            EXPECT_TRUE(menu.shortcuts().contains(shortcut)) << shortcut.toStdString();
    }
    // A filter that drops Ctrl+V and turns Ctrl+C into another character.
    QString asked;
    edit->OnKeyPress = [&](QObject *, QChar &key) {
        asked += key;
        // 0x16 and 0x03 are the control characters that Ctrl+V and Ctrl+C produce.
        if (key == QChar(0x16))
            key = QChar();
        else if (key == QChar(0x03))
            key = QLatin1Char('c');
    };
    {
        const ContextMenu menu(edit);
        EXPECT_FALSE(menu.shortcuts().contains(QStringLiteral("Ctrl+V")));
        EXPECT_FALSE(menu.shortcuts().contains(QStringLiteral("Ctrl+C")));
        for (const char *kept : {"Ctrl+Z", "Ctrl+X", "Ctrl+A"})
            EXPECT_TRUE(menu.shortcuts().contains(QString::fromLatin1(kept))) << kept;
        // The entries stay, and the menu's paste is the box's own.
        QAction *paste = menu.entry(QLineEdit::tr("&Paste"));
        ASSERT_NE(paste, nullptr);
        EXPECT_TRUE(menu.entry(QLineEdit::tr("&Copy")));
        paste->trigger();
        EXPECT_EQ(edit->text(), QStringLiteral("123"));
    }
    // Building the menu asked the filter about the shortcut characters, so asked cannot be empty.
    EXPECT_FALSE(asked.isEmpty());
    EXPECT_FALSE(asked.contains(QChar(13))); // Enter acts in filters: never asked
}

// QLineEdit's default maximum length is 32767, so 40000 characters would be cut unless the box
// raises it. Typing "12" and then pasting 40000 characters gives 40002. The memo holds two such
// texts and a newline, 80001 in all.
TEST(TextBoxes, HoldTextsBeyondQtsDefaultLimit)
{
    const QString text(40000, QLatin1Char('7'));
    QWidget window;
    auto *edit = new TEdit(&window);
    window.show();
    edit->setText(text);
    EXPECT_EQ(edit->text().size(), 40000);
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("12"));
    PasteInto(edit, Route::ShiftInsert, text);
    EXPECT_EQ(edit->text().size(), 40002);

    TMemo memo;
    memo.setText(text + QLatin1Char('\n') + text);
    EXPECT_EQ(memo.text().size(), 80001);
}

// Hiding the panel that holds the focused box moves the focus elsewhere. OnExit must run exactly
// once when that happens.
TEST(EditBox, ExitRunsWhenItsPanelIsHidden)
{
    QWidget window;
    auto *panel = new TPanel(&window);
    auto *edit = new TEdit(panel);
    auto *other = new TEdit(&window);
    other->move(0, 100);
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    edit->setFocus();
    ASSERT_TRUE(edit->hasFocus());
    int exits = 0;
    edit->OnExit = [&](QObject *) { ++exits; };
    panel->hide();
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(edit->hasFocus());
}

// Markup in the text must be shown literally, never rendered as rich text.
TEST(Label, ShowsMarkupAsPlainText)
{
    TLabel label;
    label.setText(QStringLiteral("<b>x</b>"));
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
}

// A new group has no item chosen: index -1 and empty text. Clicking the first item chooses it,
// fires OnClick once and unchecks the third item.
TEST(RadioGroup, ItemsAndIndex)
{
    TRadioGroup group;
    group.resize(73, 241);
    group.setItems({"10", "20", "50"});
    EXPECT_EQ(group.itemIndex(), -1);
    EXPECT_EQ(group.itemText(), QString());
    group.setItemIndex(2);
    EXPECT_EQ(group.itemText(), QStringLiteral("50"));
    int clicks = 0;
    group.OnClick = [&](QObject *) { ++clicks; };
    group.show();
    QTest::mouseClick(group.button(0), Qt::LeftButton, {}, QPoint(5, group.button(0)->height() / 2));
    EXPECT_EQ(group.itemIndex(), 0);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(group.button(2)->isChecked());
}

TEST(Picture, AHiddenOneIsHiddenToThePointerAndToAScreenReader)
{
    QWidget parent;
    parent.resize(100, 100);
    TImage under(&parent);
    TImage over(&parent);
    QStringList pressed;
    for (TImage *image : {&under, &over}) {
        image->setGeometry(10, 10, 40, 40);
        image->setObjectName(image == &over ? QStringLiteral("over") : QStringLiteral("under"));
        image->OnMouseDown = [&pressed, image](QObject *, TMouseButton, TShiftState, int, int) {
            pressed.append(image->objectName());
        };
    }
    over.hide();
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(&over);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->role(), QAccessible::Graphic);
    for (const bool shown : {false, true, false}) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        over.setVisible(shown);
        EXPECT_EQ(over.isVisible(), shown);
        EXPECT_EQ(reader->state().invisible, !shown);
        pressed.clear();
        // Press and release are sent to the window, not to a picture, so Qt picks the receiver
        // from whatever lies under (20, 20).
        QTest::mousePress(parent.windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
        QTest::mouseRelease(parent.windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
        EXPECT_EQ(pressed, QStringList{shown ? QStringLiteral("over") : QStringLiteral("under")});
    }
}

// BringToFront on the hidden first picture raises it, but the second still receives the point
// until first.show(). Once shown, first covers second at (20, 20). The panel, a windowed control,
// still lies above it at (35, 35).
TEST(Picture, BroughtToTheFrontWhileHiddenItShowsAbovePicturesAndUnderWindowedControls)
{
    QWidget parent;
    parent.resize(100, 100);
    TImage first(&parent);
    TImage second(&parent);
    TPanel panel(&parent);
    first.setGeometry(10, 10, 40, 40);
    second.setGeometry(10, 10, 40, 40);
    panel.setGeometry(30, 30, 40, 40);
    first.hide();
    parent.show();
    first.BringToFront();
    EXPECT_EQ(parent.childAt(20, 20), &second);
    first.show();
    EXPECT_EQ(parent.childAt(20, 20), &first);
    EXPECT_EQ(parent.childAt(35, 35), &panel);
}

// For each missing path, two paints must log "cannot be loaded" with that path once, not once per
// paint. A picture that exists logs nothing, and PicturePixmap gives a non-null pixmap for it at
// 41×41 and ratio 1.
TEST(Picture, OneThatCannotBeLoadedDrawsNothingAndIsToldOnce)
{
    const LogCapture log;
    QWidget parent;
    TImage image(&parent);
    image.setGeometry(0, 0, 40, 40);
    image.setStretch(true);
    for (const char *path : {":/pictures/none.svg", ":/pictures/none.png"}) {
        image.setPicture(QString::fromLatin1(path));
        for (int i = 0; i < 2; ++i)
            image.grab(); // paints
        const QStringList told = log.logged().filter(QStringLiteral("cannot be loaded"));
        EXPECT_EQ(told.filter(QString::fromLatin1(path)).size(), 1) << path;
    }
    // A picture of the program draws without a word.
    image.setPicture(QStringLiteral(":/pictures/dog1.svg"));
    image.grab();
    EXPECT_TRUE(log.logged().filter(QStringLiteral("dog1")).isEmpty());
    EXPECT_FALSE(PicturePixmap(QStringLiteral(":/pictures/dog1.svg"), {41, 41}, 1).isNull());
}
