#pragma once
// Windows whose native window someone else destroyed: a tool that kills
// windows, a failing desktop. Each is closed as a close from the desktop
// closes it; one that refuses comes back on the screen.
#include <QAbstractNativeEventFilter>
#include <QSet>

class QWidget;

namespace platform {

// Watches the X server's events for the destruction of a top-level window of
// the program that the program did not destroy itself, and hands the window
// to NativeWindowLost once the event is done. The errors that requests still
// on their way to a lost window bring back are dropped.
class LostWindowWatch : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    QSet<quint32> lost_;
};

// The native window of the top-level window is gone. The window is closed as
// a close from the desktop would close it, through its close query; a dialog
// that will not close ends as its OK button would end it. A window that
// refuses comes back: a new native window in the same place, modal as before
// and active.
void NativeWindowLost(QWidget *window);

} // namespace platform
