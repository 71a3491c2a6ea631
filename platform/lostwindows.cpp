#include "platform/lostwindows.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <cstring>

namespace platform {

namespace {

// The leading fields of X protocol events, as the server sends them.
struct XEventHead {
    quint8 responseType;
    quint8 detail;
    quint16 sequence;
};
struct XDestroyNotify {
    XEventHead head;
    quint32 event;  // the window the event is reported to
    quint32 window; // the window destroyed
};
struct XError {
    XEventHead head; // detail is the error code
    quint32 resourceId;
};

constexpr quint8 XErrorType = 0;
constexpr quint8 XDestroyNotifyType = 17;
constexpr quint8 XBadWindow = 3;
constexpr quint8 XBadDrawable = 9;

// The top-level window whose present native window has the id.
QWidget *topLevelWithNativeWindow(quint32 id)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        if (w->windowHandle() && w->windowHandle()->handle() && w->internalWinId() == id)
            return w;
    }
    return nullptr;
}

} // namespace

bool LostWindowWatch::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t" || !message)
        return false;
    XEventHead head;
    std::memcpy(&head, message, sizeof head);
    if (head.responseType == XErrorType) {
        XError error;
        std::memcpy(&error, message, sizeof error);
        const bool noSuchWindow = error.head.detail == XBadWindow || error.head.detail == XBadDrawable;
        return noSuchWindow && lost_.contains(error.resourceId);
    }
    // Only the server's own report: the high bit marks one sent by a program.
    if (head.responseType != XDestroyNotifyType)
        return false;
    XDestroyNotify destroyed;
    std::memcpy(&destroyed, message, sizeof destroyed);
    // The window's parent, the desktop's frame, may be told too.
    if (destroyed.event != destroyed.window)
        return false;
    // A window the program destroys itself has left its widget by now.
    QWidget *window = topLevelWithNativeWindow(destroyed.window);
    if (!window)
        return false;
    const quint32 id = destroyed.window;
    lost_.insert(id);
    // Closing may show a message and wait for it: not inside the X event.
    QMetaObject::invokeMethod(
        qApp,
        [window = QPointer<QWidget>(window), id] {
            if (window && topLevelWithNativeWindow(id) == window)
                NativeWindowLost(window);
        },
        Qt::QueuedConnection);
    return false;
}

void NativeWindowLost(QWidget *window)
{
    const QPointer<QWidget> guard(window);
    if (!window->isVisible()) {
        // Not on the screen: nothing to close; a later showing builds a new one.
        if (QWindow *native = window->windowHandle())
            native->destroy();
        return;
    }
    // As the frame's close button closes it: its close query decides.
    window->close();
    // A dialog that will not close ends as its OK button ends it.
    if (guard && window->isVisible()) {
        if (auto *dialog = qobject_cast<QDialog *>(window))
            dialog->accept();
    }
    if (!guard || !window->isVisible())
        return;
    // Refused: a new native window where the lost one was; the widget
    // keeps its place, size, flags, owner and modality.
    window->hide();
    if (QWindow *native = window->windowHandle())
        native->destroy();
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace platform
