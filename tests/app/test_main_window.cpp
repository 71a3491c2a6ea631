// The main window: creation, stacking, dragging, the activities, the dog.
#include "app/belvani.h"
#include "drills/lianxi.h"
#include "exam/kaochang.h"
#include "fake_environment.h"
#include "menu_fixture.h"
#include "tips/jiqiao.h"
#include "ui_belvani.h"
#include "ui_jiqiao.h"
#include "ui_kaochang.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QPixmapCache>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Whether a window lies in the middle of its screen, to the pixel.
bool centredOnScreen(const QWidget *w)
{
    // Compares centres rather than corners and allows one pixel either way, because QRect::center
    // rounds down: an odd difference between screen and window sizes leaves the two centres half a
    // pixel apart.
    const QRect screen = w->screen()->geometry();
    const QPoint off = w->frameGeometry().center() - screen.center();
    return std::abs(off.x()) <= 1 && std::abs(off.y()) <= 1;
}

// The control with the keyboard focus: its name, or for a radio item its
// group's name and its text.
QString FocusName()
{
    // Returns the literal "none" when no widget holds focus; radio items are named by group and
    // text, as in "RadioGroup1/10", so a test can tell which item of a group has it.
    const QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return QStringLiteral("none");
    if (auto *item = qobject_cast<const QRadioButton *>(focus))
        return item->parentWidget()->objectName() + QLatin1Char('/') + item->text();
    return focus->objectName();
}

// The pictures of a window that a screen reader reads as on show, by name;
// every picture reads as an image.
QStringList picturesReadAsShown(QWidget *window)
{
    QStringList shown;
    // Besides collecting names, this checks that every TImage child, shown or not, reports the
    // Graphic role; sorting makes the result independent of child order.
    for (TImage *picture : window->findChildren<TImage *>()) {
        const QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(picture);
        EXPECT_EQ(reader->role(), QAccessible::Graphic) << picture->objectName().toStdString();
        if (!reader->state().invisible)
            shown.append(picture->objectName());
    }
    shown.sort();
    return shown;
}

// Sees the events of the objects it is installed on.
class EventSpy : public QObject {
public:
    // Every event goes to the callback and the filter returns false, so the watched object still
    // receives each event unchanged.
    explicit EventSpy(std::function<void(QObject *, QEvent *)> seen) : seen_(std::move(seen)) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        seen_(watched, event);
        return false;
    }

private:
    std::function<void(QObject *, QEvent *)> seen_;
};

class MainWindow : public MenuFixture {
protected:
    void SetUp() override
    {
        // The base SetUp must run first, because it creates Form1, whose ui pointer is cached
        // here.
        MenuFixture::SetUp();
        ui = Form1->ui();
    }

    // Absolute path inside the test's temporary program folder, e.g. path("Sound") for the folder
    // the activities' sounds are taken from.
    QString path(const char *relative) const { return folder.filePath(QString::fromLatin1(relative)); }

    Ui::TForm1 *ui = nullptr;
};

} // namespace

TEST_F(MainWindow, StartsWithItsDesignState)
{
    EXPECT_EQ(Application->mainForm(), Form1);
    EXPECT_EQ(Form1->size(), QSize(792, 545));
    EXPECT_TRUE(Form1->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(Form1->windowFlags() & Qt::WindowStaysOnTopHint);
    // A fresh window has not stepped its animation, is not on top, and drags by a 177 by 177 area.
    EXPECT_EQ(Form1->FrameStep, 0);
    EXPECT_FALSE(Form1->OnTop);
    EXPECT_EQ(Form1->DragAreaHeight, 177);
    EXPECT_EQ(Form1->DragAreaWidth, 177);
    // Every animation frame starts hidden and stacked at the same 41 by 41 place.
    for (QWidget *frame : Form1->frames()) {
        EXPECT_TRUE(frame->isHidden());
        EXPECT_EQ(frame->geometry(), QRect(32, 40, 41, 41));
    }
    // The animation timer ticks every 60 ms and is already running once the window is created.
    EXPECT_EQ(Form1->Timer1->Interval(), 60);
    EXPECT_TRUE(Form1->Timer1->Enabled());

    // The pencil on the leave and activity buttons, the hand on the others.
    for (QWidget *b : {ui->SpeedButton1, ui->SpeedButton2, ui->SpeedButton3, ui->SpeedButton4, ui->SpeedButton5})
        EXPECT_EQ(b->cursor().shape(), Qt::BitmapCursor) << b->objectName().toStdString();
    // Image2 is a TImage while the others are buttons, so each element is cast to QWidget*; a
    // braced list in a range-for deduces a single std::initializer_list element type and would not
    // compile with mixed pointer types.
    for (QWidget *b : {static_cast<QWidget *>(ui->SpeedButton6), static_cast<QWidget *>(ui->SpeedButton7),
                       static_cast<QWidget *>(ui->SpeedButton8), static_cast<QWidget *>(ui->Image2)})
        EXPECT_EQ(b->cursor().shape(), Qt::PointingHandCursor) << b->objectName().toStdString();

    // The crowns' words are the buttons' own texts, for screen readers too.
    const std::pair<QWidget *, const char *> crowns[] = {{ui->SpeedButton2, "口算练习"},
                                                         {ui->SpeedButton3, "口算竞技"},
                                                         {ui->SpeedButton4, "考场"},
                                                         {ui->SpeedButton5, "技巧囊"}};
    // The array holds QWidget pointers, so each one is cast back to TSpeedButton to read its text.
    for (const auto &[button, words] : crowns)
        EXPECT_EQ(static_cast<TSpeedButton *>(button)->text(), QString::fromUtf8(words));
    EXPECT_EQ(ui->SpeedButton1->toolTip(), QStringLiteral("你要离开吗？"));
    EXPECT_EQ(ui->SpeedButton1->font().pixelSize(), 16);
    EXPECT_TRUE(ui->SpeedButton1->font().bold());
    EXPECT_TRUE(ui->SpeedButton1->font().italic());
}

// Flat buttons and pictures take no focus, so no control of the menu has it.
TEST_F(MainWindow, NoControlTakesTheFocus)
{
    Form1->show();
    // Activation is awaited so any focus the window would hand out has settled before it is read.
    Form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
    EXPECT_EQ(FocusName(), QStringLiteral("none"));
}

TEST_F(MainWindow, OpensCentredOnTheScreen)
{
    Form1->show();
    const QRect screen = Form1->screen()->geometry();
    // The exact top-left comes from integer halving: on a 1920 by 1080 screen that is (564, 267).
    // centredOnScreen then checks that the frame geometry agrees.
    EXPECT_EQ(Form1->pos(), QPoint((screen.width() - 792) / 2, (screen.height() - 545) / 2));
    EXPECT_TRUE(centredOnScreen(Form1));
}

TEST_F(MainWindow, StayOnTopTogglesWithEachClick)
{
    Form1->show();
    // Position and native handle are taken once and compared after every click.
    const QPoint place = Form1->pos();
    const WId native = Form1->winId();
    // Neither hidden nor given a new native surface on the way.
    QStringList rebuilt;
    // A Hide on the widget or a PlatformSurface event on its QWindow would show that the native
    // window was hidden or rebuilt while its flags changed; class names are collected for the
    // failure message.
    EventSpy spy([&](QObject *watched, QEvent *event) {
        if (event->type() == QEvent::Hide || event->type() == QEvent::PlatformSurface)
            rebuilt.append(watched->metaObject()->className());
    });
    Form1->installEventFilter(&spy);
    Form1->windowHandle()->installEventFilter(&spy);
    // Three clicks walk on, off, on, so the toggle is checked in both directions and once more
    // from the off state.
    for (bool expected : {true, false, true}) {
        QTest::mouseClick(ui->SpeedButton6, Qt::LeftButton);
        EXPECT_EQ(Form1->OnTop, expected);
        EXPECT_EQ(bool(Form1->windowFlags() & Qt::WindowStaysOnTopHint), expected);
        EXPECT_EQ(Form1->FormStyle(), expected ? TFormStyle::fsStayOnTop : TFormStyle::fsNormal);
        // The stacking changes in place: the same native window, told so.
        EXPECT_EQ(Form1->winId(), native);
        // Checks the QWindow's own flags too, the ones the platform sees, not only the widget's.
        EXPECT_EQ(bool(Form1->windowHandle()->flags() & Qt::WindowStaysOnTopHint), expected);
        EXPECT_TRUE(Form1->isVisible());
        EXPECT_EQ(Form1->pos(), place);
    }
    EXPECT_TRUE(rebuilt.isEmpty()) << rebuilt.join(' ').toStdString();
}

TEST_F(MainWindow, ButtonsAndTheDragAreaLieWhereTheLayoutPutsThem)
{
    const struct {
        QWidget *control;
        QRect place;
    } cases[] = {
        {ui->SpeedButton1, {656, 424, 113, 89}},  {ui->SpeedButton2, {296, 32, 161, 153}},
        {ui->SpeedButton3, {120, 184, 161, 153}}, {ui->SpeedButton4, {472, 184, 161, 153}},
        {ui->SpeedButton5, {296, 376, 161, 153}}, {ui->SpeedButton6, {704, 8, 73, 65}},
        {ui->SpeedButton7, {704, 72, 73, 65}},    {ui->SpeedButton8, {704, 136, 73, 65}},
        {ui->Image2, {288, 192, 177, 177}},
    };
    // Every control is a direct child of Form1, so each geometry is in the window's own
    // coordinates.
    for (const auto &c : cases) {
        EXPECT_EQ(c.control->geometry(), c.place) << c.control->objectName().toStdString();
        EXPECT_EQ(c.control->parentWidget(), Form1) << c.control->objectName().toStdString();
    }
    // Image1 covers the whole 792 by 545 window.
    EXPECT_EQ(ui->Image1->geometry(), QRect(0, 0, 792, 545));
}

TEST_F(MainWindow, DragMovesTheMiddleOfTheDragAreaUnderThePointer)
{
    using B = TMouseButton;
    const struct {
        const char *name;
        B button;
        QPoint press;
        QPoint move;
        // The expected shift equals the move point minus (88, 88), the middle of the 177 by 177
        // area, whatever the press point: a move to (11, 10) gives (-77, -78). Only the left
        // button drags.
        QPoint shift; // change of Left, Top
    } cases[] = {
        {"left, small move", B::mbLeft, {10, 10}, {11, 10}, {-77, -78}},
        {"left, to the middle", B::mbLeft, {50, 50}, {88, 88}, {0, 0}},
        {"left, negative", B::mbLeft, {10, 10}, {-5, 200}, {-93, 112}},
        {"left, far right", B::mbLeft, {10, 10}, {176, 0}, {88, -88}},
        {"right", B::mbRight, {10, 10}, {11, 10}, {0, 0}},
        {"middle", B::mbMiddle, {10, 10}, {11, 10}, {0, 0}},
    };
    for (const auto &c : cases) {
        // Position and Dragging are reset for each case so that no case inherits the previous
        // one's drag.
        Form1->move(300, 200);
        Form1->Dragging = false;
        // The handlers are called directly with an empty shift state, bypassing Qt's event
        // delivery; DragWithRealPointerEvents covers the delivered path.
        Form1->Image2MouseDown(ui->Image2, c.button, {}, c.press.x(), c.press.y());
        Form1->Image2MouseMove(ui->Image2, {}, c.move.x(), c.move.y());
        EXPECT_EQ(Form1->pos() - QPoint(300, 200), c.shift) << c.name;
        Form1->Image2MouseUp(ui->Image2, c.button, {}, c.move.x(), c.move.y());
        // After the release Dragging is false in every case, including the buttons that never
        // start a drag.
        EXPECT_FALSE(Form1->Dragging) << c.name;
    }
}

TEST_F(MainWindow, AnyReleaseEndsTheDrag)
{
    Form1->move(300, 200);
    Form1->Image2MouseDown(ui->Image2, TMouseButton::mbLeft, {}, 10, 10);
    // A second press with another button during the left drag, then its release: that release ends
    // the drag, so the following move leaves the window at (300, 200).
    Form1->Image2MouseDown(ui->Image2, TMouseButton::mbRight, {}, 10, 10);
    Form1->Image2MouseUp(ui->Image2, TMouseButton::mbRight, {}, 10, 10);
    Form1->Image2MouseMove(ui->Image2, {}, 11, 10);
    EXPECT_EQ(Form1->pos(), QPoint(300, 200));
}

TEST_F(MainWindow, DragWithRealPointerEvents)
{
    Form1->show();
    Form1->move(300, 200);
    QTest::mousePress(ui->Image2, Qt::LeftButton, {}, QPoint(10, 10));
    // Built by hand so the event carries LeftButton as held while its own button is NoButton, as
    // the move of a real drag does.
    QMouseEvent move(QEvent::MouseMove, QPointF(11, 10), ui->Image2->mapToGlobal(QPointF(11, 10)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ui->Image2, &move);
    // Same shift as the table's first case: (11, 10) minus the area's middle (88, 88).
    EXPECT_EQ(Form1->pos(), QPoint(300 - 77, 200 - 78));
    QTest::mouseRelease(ui->Image2, Qt::LeftButton, {}, QPoint(88, 88));
    EXPECT_FALSE(Form1->Dragging);
}

TEST_F(MainWindow, HelpButtonDoesNothing)
{
    Form1->show();
    const QPoint place = Form1->pos();
    // SpeedButton8 has no observable effect: no move, no stacking change, no message box, no
    // sound.
    QTest::mouseClick(ui->SpeedButton8, Qt::LeftButton);
    EXPECT_EQ(Form1->pos(), place);
    EXPECT_FALSE(Form1->OnTop);
    EXPECT_TRUE(scope.env().boxes.isEmpty());
    EXPECT_TRUE(scope.env().sounds.isEmpty());
}

TEST_F(MainWindow, FramesJumpToAPressOnTheBackground)
{
    Form1->Timer1->setEnabled(false); // the test steps the dog itself
    Form1->show();
    // Hidden frames let the press through to the background beneath them.
    QTest::mousePress(Form1->windowHandle(), Qt::LeftButton, {}, QPoint(50, 60));
    QTest::mouseRelease(Form1->windowHandle(), Qt::LeftButton, {}, QPoint(50, 60));
    for (QWidget *frame : Form1->frames())
        EXPECT_EQ(frame->pos(), QPoint(50, 60));

    // Three ticks advance the animation; the step reached is recorded to show that the presses
    // below never change it.
    for (int i = 0; i < 3; ++i)
        Form1->Timer1Timer(Form1->Timer1);
    const int step = Form1->FrameStep;

    // A right press also moves the frames; at this step the visible frame is Image5.
    QTest::mousePress(ui->Image1, Qt::RightButton, {}, QPoint(400, 300));
    for (QWidget *frame : Form1->frames())
        EXPECT_EQ(frame->pos(), QPoint(400, 300));
    EXPECT_TRUE(ui->Image5->isVisible());
    EXPECT_EQ(Form1->FrameStep, step);
    // The next tick shows Image6, already at the new place rather than back at an old one.
    Form1->Timer1Timer(Form1->Timer1);
    EXPECT_TRUE(ui->Image6->isVisible());
    EXPECT_EQ(ui->Image6->pos(), QPoint(400, 300));

    // Calling the handler directly with a point near the bottom-right corner of the 792 by 545
    // window still puts the frames exactly there.
    Form1->Image1MouseDown(ui->Image1, TMouseButton::mbLeft, {}, 780, 530);
    for (QWidget *frame : Form1->frames())
        EXPECT_EQ(frame->pos(), QPoint(780, 530));

    // A press on the frame on show belongs to the frame.
    QTest::mousePress(ui->Image6, Qt::LeftButton, {}, QPoint(5, 5));
    for (QWidget *frame : Form1->frames())
        EXPECT_EQ(frame->pos(), QPoint(780, 530));
    // So does a press on a button.
    QTest::mouseClick(ui->SpeedButton8, Qt::LeftButton);
    // Image3 stands for all frames after the button click.
    EXPECT_EQ(ui->Image3->pos(), QPoint(780, 530));
}

TEST_F(MainWindow, AScreenReaderReadsAFrameWithOnlyTheDogFrameOnShow)
{
    Form1->Timer1->setEnabled(false); // the test steps the dog itself
    Form1->show();
    const QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(Form1);
    // The main window reads as a window with the expected name; at first only the background and
    // the drag-area picture count as shown.
    EXPECT_EQ(reader->role(), QAccessible::Window);
    EXPECT_EQ(reader->text(QAccessible::Name), QStringLiteral("Sumbly"));
    EXPECT_EQ(picturesReadAsShown(Form1), (QStringList{"Image1", "Image2"}));
    // After two ticks one dog frame, Image4, joins them while the other frames stay unread.
    for (int i = 0; i < 2; ++i)
        Form1->Timer1Timer(Form1->Timer1);
    EXPECT_EQ(picturesReadAsShown(Form1), (QStringList{"Image1", "Image2", "Image4"}));
}

TEST_F(MainWindow, TheDogRunsOnItsOwnTimer)
{
    Form1->show();
    // At 60 ms per tick, two steps normally take about 120 ms; the 2000 ms limit leaves room for a
    // slow machine.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Form1->FrameStep >= 2; }, 2000));
}

namespace {

// What an activity window looked like while it was open.
struct Opened {
    // The defaults are what a window that never opened leaves behind: empty names and false flags,
    // so each expectation fails instead of passing by default.
    QString className;
    QString caption;
    QString restartCaption;
    QSize size;
    bool frameless = false;
    bool modal = false;
    bool centred = false;
    bool owned = false;
    // Whether the main window's QWindow kept its stay-on-top flag while this window was open.
    bool mainNativeOnTop = false;
    // Whether the main window's timer ticked at least twice while this window was open.
    bool dogRan = false;
    QString focus;
    // As a screen reader reads it.
    QAccessible::Role readRole = QAccessible::NoRole;
    QString readName;
    QStringList picturesShown;
};

TForm *openActivityWindow()
{
    // Returns the first of Form2, Form3 and Form4 that is set, or null once every activity window
    // has been released.
    if (Form2)
        return Form2;
    if (Form3)
        return Form3;
    if (Form4)
        return Form4;
    return nullptr;
}

// Clicks an activity button; looks at the window it opens, then closes it.
Opened runActivity(TSpeedButton *button)
{
    Opened seen;
    int ticks = 0;
    // The original timer handler is wrapped so that ticks are counted while the dog keeps stepping
    // as usual.
    const TNotifyEvent step = Form1->Timer1->OnTimer;
    Form1->Timer1->OnTimer = [&](QObject *sender) {
        ++ticks;
        step(sender);
    };
    // Queued before the click: the clicked button opens a modal window whose event loop runs this
    // lambda, and mouseClick returns only after the lambda has closed that window.
    QTimer::singleShot(0, [&] {
        TForm *w = openActivityWindow();
        // If no activity window exists when the queue runs, nothing is recorded and every field
        // keeps its default.
        if (!w)
            return;
        // The class name comes from which global is set, checked in the same order as
        // openActivityWindow.
        seen.className = Form2 ? "TForm2" : Form3 ? "TForm3" : "TForm4";
        seen.caption = w->Caption();
        // Only the drill window has the restart button, found by object name; the other windows
        // leave this field empty.
        if (Form2)
            seen.restartCaption = Form2->findChild<TSpeedButton *>(QStringLiteral("SpeedButton17"))->text();
        seen.size = w->size();
        seen.frameless = w->windowFlags() & Qt::FramelessWindowHint;
        // Modal means the window is visible and is reported as the application's active modal
        // widget.
        seen.modal = w->isVisible() && QApplication::activeModalWidget() == w;
        seen.centred = centredOnScreen(w);
        // Focus is read only after activation; if the window never becomes active the field stays
        // empty and the focus check fails.
        if (QTest::qWaitForWindowActive(w))
            seen.focus = FocusName();
        // Owned by the main window, so the desktop keeps it above the main
        // window and on its task-bar entry.
        seen.owned = w->windowType() == Qt::Dialog && w->windowHandle()->transientParent() == Form1->windowHandle();
        // Read while the child is open, to see whether the main window gave up its on-top hint
        // meanwhile.
        seen.mainNativeOnTop = Form1->windowHandle()->flags() & Qt::WindowStaysOnTopHint;
        const QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(w);
        seen.readRole = reader->role();
        seen.readName = reader->text(QAccessible::Name);
        seen.picturesShown = picturesReadAsShown(w);
        // The main window's dog runs on meanwhile.
        const int before = ticks;
        // Waits up to 3 s for two more ticks of the wrapped handler, showing that the main timer
        // keeps firing inside the modal loop.
        seen.dogRan = QTest::qWaitFor([&] { return ticks >= before + 2; }, 3000);
        // Presses on the main window have no effect while the window is open.
        QTest::mouseClick(Form1->windowHandle(), Qt::LeftButton, {}, Form1->ui()->SpeedButton6->geometry().center());
        // Closing ends the modal loop, which lets the pending click return.
        w->Close();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    // The wrapper captures ticks and step by reference, so it must be removed before this
    // function's locals go out of scope.
    Form1->Timer1->OnTimer = step;
    return seen;
}

} // namespace

TEST_F(MainWindow, ActivitiesPlayTheirSoundAndOpenTheirWindowModally)
{
    Form1->show();
    const struct {
        TSpeedButton *button;
        QString sound;
        const char *message;
        const char *className;
        const char *caption;
        const char *restart;
        QSize size;
        bool frameless;
        const char *focus;         // the first control of the tab order
        QStringList picturesShown; // the background; the runner and the signs are hidden
    } cases[] = {
        // clang-format off
        {ui->SpeedButton2, path("Sound/tishi.WAV"), nullptr, "TForm2", "口算练习篇", "重新练习", {792, 573}, true,
         "RadioGroup1/10", {"Image1"}},
        {ui->SpeedButton3, path("Sound/jingsai.wav"), "你有十分钟时间竞赛！", "TForm2", "口算竞技篇", "重新竞技",
         {792, 573}, true, "RadioGroup1/10", {"Image1"}},
        {ui->SpeedButton4, path("Sound/tishi.WAV"), nullptr, "TForm4", "考场", "", {}, false, "RadioGroup3/10 题", {}},
        {ui->SpeedButton5, path("Sound/tishi.WAV"), nullptr, "TForm3", nullptr, "", {792, 573}, true, "ListView1", {}},
        // clang-format on
    };
    for (const auto &c : cases) {
        const QString name = c.button->objectName();
        // Events and boxes are cleared for each case so that every case sees only its own sound
        // and message.
        scope.env().events.clear();
        scope.env().boxes.clear();
        bool windowDuringMessage = false;
        // Records whether an activity window already exists while a message box is up; false means
        // the message comes before the window is created.
        scope.env().whileBoxOpen = [&](const ShownBox &) { windowDuringMessage = openActivityWindow() != nullptr; };

        const Opened seen = runActivity(c.button);

        // The sound always comes first; only the competition adds a message after it.
        QStringList expectedEvents{QStringLiteral("sound:") + c.sound};
        if (c.message)
            expectedEvents.append(QStringLiteral("message:") + QString::fromUtf8(c.message));
        EXPECT_EQ(scope.env().events, expectedEvents) << name.toStdString();
        EXPECT_FALSE(windowDuringMessage) << name.toStdString();
        EXPECT_EQ(seen.className, QString::fromLatin1(c.className)) << name.toStdString();
        // The tips case gives no caption to compare, yet its read name must still equal whatever
        // caption it has.
        if (c.caption) {
            EXPECT_EQ(seen.caption, QString::fromUtf8(c.caption)) << name.toStdString();
        }
        EXPECT_EQ(seen.restartCaption, QString::fromUtf8(c.restart)) << name.toStdString();
        // The exam window's size goes unchecked: its expected QSize is default-constructed and
        // therefore invalid.
        if (c.size.isValid()) {
            EXPECT_EQ(seen.size, c.size) << name.toStdString();
        }
        EXPECT_EQ(seen.frameless, c.frameless) << name.toStdString();
        EXPECT_TRUE(seen.modal) << name.toStdString();
        EXPECT_TRUE(seen.centred) << name.toStdString();
        EXPECT_TRUE(seen.owned) << name.toStdString();
        EXPECT_TRUE(seen.dogRan) << name.toStdString();
        EXPECT_EQ(seen.focus, QString::fromUtf8(c.focus)) << name.toStdString();
        EXPECT_FALSE(Form1->OnTop) << name.toStdString();
        EXPECT_EQ(seen.readRole, QAccessible::Dialog) << name.toStdString();
        EXPECT_FALSE(seen.readName.isEmpty()) << name.toStdString();
        EXPECT_EQ(seen.readName, seen.caption) << name.toStdString();
        EXPECT_EQ(seen.picturesShown, c.picturesShown) << name.toStdString();

        // Released when it closes; nothing else follows.
        EXPECT_EQ(openActivityWindow(), nullptr) << name.toStdString();
        // The event list is unchanged after closing, so closing plays no sound and shows no
        // message.
        EXPECT_EQ(scope.env().events, expectedEvents) << name.toStdString();
    }
}

TEST_F(MainWindow, OnceDrawnItMakesReadyWhatTheCrownsOpen)
{
    // Cache and icon are cleared so that what follows shows them rebuilt after the window appears,
    // not left over from an earlier test.
    QPixmapCache::clear();
    QApplication::setWindowIcon(QIcon());
    Form1->show();
    // The icon is made last, after the windows' pictures, on the same thread.
    ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::windowIcon().isNull(); }, 20000));
    // The finished icon holds at least five sizes.
    EXPECT_GE(QApplication::windowIcon().availableSizes().size(), 5);
    // The Sound folder is prepared exactly once, and showing the menu plays nothing.
    EXPECT_EQ(scope.env().preparedSoundFolders, QStringList{path("Sound")});
    EXPECT_TRUE(scope.env().sounds.isEmpty());

    // Every picture each window can show, the hidden ones and the exam's
    // marks too, is ready before the window opens: none is rendered then.
    const int renderedBefore = PicturesRenderedOnDemand();
    const auto drawEveryPicture = [](QWidget *window) {
        // Grabbing makes each picture and button paint, which would render any picture not made
        // ready beforehand.
        for (QWidget *control : window->findChildren<QWidget *>()) {
            if (qobject_cast<TImage *>(control) || qobject_cast<TSpeedButton *>(control))
                control->grab();
        }
    };
    Application->CreateForm(Form2);
    drawEveryPicture(Form2);
    delete std::exchange(Form2, nullptr);
    Application->CreateForm(Form4);
    // The exam's two slot marks take the pictures of Image102 and Image101 so those mark pictures
    // are painted as well.
    Form4->SlotMarks[0]->setPicture(Form4->ui()->Image102->picture());
    Form4->SlotMarks[1]->setPicture(Form4->ui()->Image101->picture());
    drawEveryPicture(Form4);
    delete std::exchange(Form4, nullptr);
    Application->CreateForm(Form3);
    drawEveryPicture(Form3);
    delete std::exchange(Form3, nullptr);
    EXPECT_EQ(PicturesRenderedOnDemand(), renderedBefore);
}

TEST_F(MainWindow, AWindowWhoseCreationFailsIsStillShown)
{
    Form1->show();
    // Without the tips file, building the tips window fails.
    QFile::remove(path("database/yd.qorv"));
    const Opened seen = runActivity(ui->SpeedButton5);
    EXPECT_EQ(seen.className, QStringLiteral("TForm3"));
    EXPECT_TRUE(seen.modal);
    // Exactly one error box appears, yet the tips window is still shown modally and released
    // afterwards.
    ASSERT_EQ(scope.env().boxes.size(), 1);
    EXPECT_EQ(scope.env().boxes[0].kind, ShownBox::Error);
    EXPECT_EQ(Form3, nullptr);
}

TEST_F(MainWindow, EachOpeningIsANewWindowInItsDesignState)
{
    Form1->show();
    // Practice, then competition, then practice: the mode never carries over.
    EXPECT_EQ(runActivity(ui->SpeedButton2).caption, QStringLiteral("口算练习篇"));
    EXPECT_EQ(runActivity(ui->SpeedButton3).caption, QStringLiteral("口算竞技篇"));
    EXPECT_EQ(runActivity(ui->SpeedButton2).caption, QStringLiteral("口算练习篇"));
    // No closed window remains; what is left are the windows built ahead
    // for the next choices, never shown.
    for (QObject *child : Form1->children()) {
        if (const auto *form = dynamic_cast<TForm *>(child)) {
            // WA_WState_ExplicitShowHide is set once show, hide or setVisible is called on a
            // widget, so a child form without it was never shown.
            EXPECT_FALSE(form->testAttribute(Qt::WA_WState_ExplicitShowHide));
        }
    }
}

TEST_F(MainWindow, MinimiseTakesDownEveryWindow)
{
    Form1->show();
    // SpeedButton7 minimises; showNormal restores so that the test ends with the window up.
    QTest::mouseClick(ui->SpeedButton7, Qt::LeftButton);
    EXPECT_TRUE(Form1->windowState() & Qt::WindowMinimized);
    Form1->showNormal();
    EXPECT_FALSE(Form1->windowState() & Qt::WindowMinimized);
}

TEST_F(MainWindow, AnOnTopMainWindowGivesWayToWhatItOpensAndIsOnTopAgainAfter)
{
    Form1->show();
    QTest::mouseClick(ui->SpeedButton6, Qt::LeftButton);
    const auto nativeOnTop = [] { return bool(Form1->windowHandle()->flags() & Qt::WindowStaysOnTopHint); };
    // The window must be natively on top before anything opens, or the checks below prove nothing.
    ASSERT_TRUE(nativeOnTop());

    // The competition's message box, then its drill window.
    bool onTopDuringMessage = true;
    // Reads the native flag while the competition's message box is open; the flag starts true, so
    // only a real read of false passes.
    scope.env().whileBoxOpen = [&](const ShownBox &) { onTopDuringMessage = nativeOnTop(); };
    const Opened competition = runActivity(ui->SpeedButton3);
    EXPECT_FALSE(onTopDuringMessage);
    EXPECT_FALSE(competition.mainNativeOnTop);
    EXPECT_TRUE(competition.owned);
    // After the drill window closes, the native hint is back.
    EXPECT_TRUE(nativeOnTop());

    // The tips window, and a message box of its own on top of it.
    bool onTopDuringTipsMessage = true;
    // Queued before the tips click, so it runs while the tips window is open.
    QTimer::singleShot(0, [&] {
        scope.env().whileBoxOpen = [&](const ShownBox &) { onTopDuringTipsMessage = nativeOnTop(); };
        // The tips window's SpeedButton3 is pressed first, then SpeedButton5 with nothing typed.
        QTest::mouseClick(Form3->ui()->SpeedButton3, Qt::LeftButton);
        QTest::mouseClick(Form3->ui()->SpeedButton5, Qt::LeftButton); // nothing typed: a message
        QTest::mouseClick(Form3->ui()->SpeedButton4, Qt::LeftButton);
        Form3->Close();
    });
    QTest::mouseClick(ui->SpeedButton5, Qt::LeftButton);
    EXPECT_FALSE(onTopDuringTipsMessage);
    // Boxes are not cleared between the two activities: one comes from the competition, one from
    // the tips window.
    EXPECT_EQ(scope.env().boxes.size(), 2);

    // Exactly as before: on top, by its style and on the screen.
    EXPECT_TRUE(nativeOnTop());
    EXPECT_TRUE(Form1->OnTop);
    EXPECT_EQ(Form1->FormStyle(), TFormStyle::fsStayOnTop);
}

TEST_F(MainWindow, MinimisingWithAnActivityWindowOpenTakesDownAndBringsBackBoth)
{
    Form1->show();
    bool bothDown = false;
    bool bothBack = false;
    QTimer::singleShot(0, [&] {
        TForm3 *tips = Form3;
        // Label13 of the tips window minimises, and both windows must be down at once.
        QTest::mouseClick(tips->ui()->Label13, Qt::LeftButton); // "―"
        bothDown = Form1->isMinimized() && tips->isMinimized();
        Form1->showNormal(); // as the task-bar entry does
        // Restoring the main window alone must bring the tips window back, visible and not
        // minimised.
        bothBack = !Form1->isMinimized() && !tips->isMinimized() && tips->isVisible();
        tips->Close();
    });
    QTest::mouseClick(ui->SpeedButton5, Qt::LeftButton);
    EXPECT_TRUE(bothDown);
    EXPECT_TRUE(bothBack);
    // Closing from inside the queued lambda still releases the tips window.
    EXPECT_EQ(Form3, nullptr);
}

TEST_F(MainWindow, LeaveEndsTheProgram)
{
    Form1->show();
    // The click is queued so that it runs inside the exec call below.
    QTimer::singleShot(0, [&] { QTest::mouseClick(ui->SpeedButton1, Qt::LeftButton); });
    QTimer guard;
    guard.setSingleShot(true);
    bool timedOut = false;
    // If leaving does not quit within 3 s, the guard exits with code 1 so the test fails instead
    // of hanging.
    QObject::connect(&guard, &QTimer::timeout, [&] {
        timedOut = true;
        QApplication::exit(1);
    });
    guard.start(3000);
    // A normal quit from the leave button makes exec return 0.
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(timedOut);
}

// A picture as wide as a window is a background: the build draws it at 1x
// and 2x, so that no window renders one at start-up. A form whose size no
// longer matches its bitmaps fails here, not silently at start-up.
TEST(Prerendered, EveryBackgroundHasItsBitmapsAtOneAndTwo)
{
    // Pictures of all four windows are gathered; one at least 700 pixels wide counts as a
    // background.
    const QList<PictureUse> uses = TForm1::Pictures() + TForm2::Pictures() + TForm4::Pictures() + TForm3::Pictures();
    int backgrounds = 0;
    for (const PictureUse &use : uses) {
        if (use.size.width() < 700)
            continue;
        ++backgrounds;
        for (int ratio : {1, 2}) {
            const QString bitmap = QStringLiteral(":/prerendered/%1-%2x%3@%4x.ppm")
                                       .arg(QFileInfo(use.path).completeBaseName())
                                       .arg(use.size.width())
                                       .arg(use.size.height())
                                       .arg(ratio);
            EXPECT_TRUE(QFile::exists(bitmap)) << qPrintable(bitmap);
        }
    }
    // At least one background must be found, so the test cannot pass with nothing checked.
    EXPECT_GT(backgrounds, 0);
}
