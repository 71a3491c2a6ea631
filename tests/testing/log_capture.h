/*
 * Installs a message handler when built that appends each logged text to one static list under a
 * mutex, and puts the previous handler back when destroyed. The list is emptied when a capture is
 * built, so logged() returns only what came after; the list and the mutex are shared by every
 * instance.
 */
#pragma once
// Collects what the program logs while it lives, in place of printing it.
#include <QMutex>
#include <QStringList>
#include <QtGlobal>

class LogCapture {
public:
    // The handler is installed before the list is cleared, so a line logged in between would be
    // lost.
    LogCapture() : previous_(qInstallMessageHandler(&LogCapture::collect)) { lines().clear(); }
    ~LogCapture() { qInstallMessageHandler(previous_); }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QStringList logged() const
    {
        QMutexLocker lock(&mutex());
        return lines();
    }

private:
    static void collect(QtMsgType, const QMessageLogContext &, const QString &text)
    {
        QMutexLocker lock(&mutex());
        lines().append(text);
    }
    static QStringList &lines()
    {
        static QStringList all;
        return all;
    }
    static QMutex &mutex()
    {
        static QMutex m;
        return m;
    }

    QtMessageHandler previous_;
};
