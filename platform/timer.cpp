/*
 * Keeps a QTimer running only while the timer is enabled with a positive interval; each setter
 * stores its value and calls update, and each timeout fires OnTimer.
 */
#include "platform/timer.h"

namespace platform {

TTimer::TTimer(QObject *parent, int interval, bool enabled) : QObject(parent), interval_(interval), enabled_(enabled)
{
    // Whole-second clocks must not drift: precise timers throughout.
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Fire(OnTimer, this); });
    update();
}

void TTimer::setInterval(int interval)
{
    if (interval == interval_)
        return;
    interval_ = interval;
    // Stopping first lets update restart the timer with the new interval, since update leaves an
    // already active timer running.
    timer_.stop();
    update();
}

void TTimer::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    update();
}

void TTimer::update()
{
    if (enabled_ && interval_ > 0) {
        if (!timer_.isActive())
            timer_.start(interval_);
    } else {
        timer_.stop();
    }
}

} // namespace platform
