#pragma once
// The window timer.
#include "platform/application.h"

#include <QTimer>

namespace platform {

// A window timer. Enabling a timer that already runs leaves its period running.
class TTimer : public QObject {
public:
    explicit TTimer(QObject *parent = nullptr, int interval = 1000, bool enabled = true);

    int Interval() const { return interval_; }
    void setInterval(int interval);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool enabled);

    TNotifyEvent OnTimer;

private:
    void update();

    QTimer timer_;
    int interval_;
    bool enabled_;
};

} // namespace platform
