// Windows whose native window another program destroyed: the X server's
// reports are fed in as the program receives them.
#include "fake_environment.h"
#include "platform/application.h"
#include "platform/errors.h"
#include "platform/timer.h"

#include <QAbstractEventDispatcher>
#include <QCloseEvent>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <array>
#include <cstring>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// An X event as the program receives it: 32 bytes and the full sequence.
using XEvent = std::array<quint8, 36>;

bool Deliver(XEvent &event)
{
    qintptr result = 0;
    return QAbstractEventDispatcher::instance()->filterNativeEvent("xcb_generic_event_t", event.data(), &result);
}

// The server's report that a window was destroyed, told to `reportedTo`.
bool ReportDestroyed(WId window, WId reportedTo, bool sentByProgram = false)
{
    XEvent event{};
    event[0] = sentByProgram ? 0x80 | 17 : 17;
    const quint32 ids[2] = {quint32(reportedTo), quint32(window)};
    std::memcpy(&event[4], ids, sizeof ids);
    return Deliver(event);
}
bool ReportDestroyed(WId window)
{
    return ReportDestroyed(window, window);
}

// The server's error about a request on a resource.
bool ReportError(quint8 code, WId resource)
{
    XEvent event{};
    event[1] = code;
    const quint32 id = quint32(resource);
    std::memcpy(&event[4], &id, sizeof id);
    return Deliver(event);
}
constexpr quint8 BadWindow = 3;
constexpr quint8 BadMatch = 8;
constexpr quint8 BadDrawable = 9;

// An activity window whose close query may refuse, as the exam's does while
// an exam runs: with a message, by aborting.
class GuardedForm : public TForm {
public:
    explicit GuardedForm(QWidget *owner) : TForm(owner)
    {
        resize(300, 200);
        timer.OnTimer = [this](QObject *) { ++ticks; };
    }
    QLineEdit *first = new QLineEdit(this);
    // Given the focus: not the first in the tab order.
    QLineEdit *edit = new QLineEdit(this);
    TTimer timer{this, 10};
    int ticks = 0;
    int refusals = 0;
    int queries = 0;

protected:
    void FormCloseQuery(QObject *, bool &) override
    {
        ++queries;
        if (refusals > 0) {
            --refusals;
            ShowMessage(QStringLiteral("busy"));
            Abort();
        }
    }
};

bool HasNativeWindow(const QWidget &w)
{
    return w.windowHandle() && w.windowHandle()->handle();
}

} // namespace

TEST(LostWindow, AModalWindowClosesThroughItsQueryAndItsShowingEnds)
{
    FakeEnvironmentScope scope;
    TForm owner;
    owner.show();
    GuardedForm form(&owner);
    WId lost = 0;
    bool closed = false;
    QTimer::singleShot(0, [&] {
        lost = form.internalWinId();
        EXPECT_FALSE(ReportDestroyed(lost));
        closed = QTest::qWaitFor([&] { return !form.isVisible(); });
        if (!closed) {
            form.Close();
        }
    });
    form.ShowModal();

    EXPECT_TRUE(closed);
    EXPECT_EQ(form.queries, 1);
    EXPECT_FALSE(HasNativeWindow(form));
    EXPECT_TRUE(owner.isVisible());
    // Errors about the lost window stay out of the log; others do not.
    EXPECT_TRUE(ReportError(BadWindow, lost));
    EXPECT_TRUE(ReportError(BadDrawable, lost));
    EXPECT_FALSE(ReportError(BadMatch, lost));
    EXPECT_FALSE(ReportError(BadWindow, owner.internalWinId()));
}

TEST(LostWindow, AModalWindowThatRefusesComesBackAsItWasAndKeepsItsShowing)
{
    FakeEnvironmentScope scope;
    TForm owner;
    owner.show();
    GuardedForm form(&owner);
    form.refusals = 1;
    QRect placed;
    WId lost = 0;
    bool back = false, loopRanOn = false;
    bool modal = false, active = false, focused = false, ticking = false;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        form.edit->setFocus();
        placed = form.geometry();
        lost = form.internalWinId();
        ReportDestroyed(lost);
        back = QTest::qWaitFor([&] { return form.queries == 1 && form.isVisible() && HasNativeWindow(form); });
        // The modal showing goes on: a later event still reaches its loop.
        QTimer::singleShot(0, [&] {
            loopRanOn = true;
            modal = QApplication::activeModalWidget() == &form;
            active = QTest::qWaitFor([&] { return form.isActiveWindow(); });
            focused = QTest::qWaitFor([&] { return form.edit->hasFocus(); });
            const int ticks = form.ticks;
            ticking = QTest::qWaitFor([&] { return form.ticks > ticks; });
            form.refusals = 0;
            form.Close();
        });
    });
    form.ShowModal();

    EXPECT_TRUE(back);
    ASSERT_TRUE(loopRanOn);
    ASSERT_EQ(scope.env().boxes.size(), 1);
    EXPECT_EQ(scope.env().boxes[0].text, QStringLiteral("busy"));
    EXPECT_NE(form.internalWinId(), lost);
    EXPECT_EQ(form.geometry(), placed);
    EXPECT_TRUE(modal);
    EXPECT_TRUE(active);
    EXPECT_TRUE(focused);
    EXPECT_TRUE(ticking);
    // Closed at last by the window itself.
    EXPECT_EQ(form.queries, 2);
    EXPECT_FALSE(form.isVisible());
}

TEST(LostWindow, OtherWindowsEndAsTheirOkButtonWould)
{
    FakeEnvironmentScope scope;
    TForm owner;
    owner.show();

    // A message box of the desktop's own environment.
    Environment desktop;
    bool boxEnded = false;
    QTimer::singleShot(0, [&] {
        QWidget *box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
        ReportDestroyed(box->internalWinId());
        boxEnded = QTest::qWaitFor([&] { return QApplication::activeModalWidget() != box; });
        if (!boxEnded)
            box->close();
    });
    desktop.showMessage(QStringLiteral("Sumbly"), QStringLiteral("x"));
    EXPECT_TRUE(boxEnded);

    // A dialog that will not be closed.
    class Stubborn : public QDialog {
    public:
        using QDialog::QDialog;
        bool stubborn = true;

    protected:
        void closeEvent(QCloseEvent *event) override
        {
            if (stubborn)
                event->ignore();
            else
                QDialog::closeEvent(event);
        }
    } dialog(&owner);
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        ReportDestroyed(dialog.internalWinId());
        if (!QTest::qWaitFor([&] { return !dialog.isVisible(); })) {
            dialog.stubborn = false;
            dialog.reject();
        }
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
}

TEST(LostWindow, ReportsOfNoLossAreLeftAlone)
{
    FakeEnvironmentScope scope;
    TForm owner;
    owner.show();
    GuardedForm form(&owner);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The program closes the window itself and opens it again: its first
    // native window goes, a new one comes.
    const WId first = form.internalWinId();
    form.Close();
    ASSERT_FALSE(HasNativeWindow(form));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_NE(form.internalWinId(), first);
    const WId id = form.internalWinId();

    struct Report {
        const char *what;
        WId window, reportedTo;
        bool sentByProgram;
    };
    const Report reports[] = {
        {"the program's own destroy", first, first, false},
        {"a report told to the parent", id, owner.internalWinId(), false},
        {"a report sent by a program", id, id, true},
        {"a window not the program's", 0x7fff0001, 0x7fff0001, false},
    };
    for (const Report &r : reports) {
        SCOPED_TRACE(r.what);
        EXPECT_FALSE(ReportDestroyed(r.window, r.reportedTo, r.sentByProgram));
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(form.queries, 1);
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.internalWinId(), id);
        EXPECT_FALSE(ReportError(BadWindow, r.window));
    }
    form.Close();
}

TEST(LostWindow, AHiddenWindowIsNotClosedAndShowsAgainWithANewNativeWindow)
{
    FakeEnvironmentScope scope;
    TForm owner;
    owner.show();
    GuardedForm form(&owner);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.hide();
    const WId lost = form.internalWinId();
    ReportDestroyed(lost);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !HasNativeWindow(form); }));
    EXPECT_EQ(form.queries, 0);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_NE(form.internalWinId(), lost);
}
