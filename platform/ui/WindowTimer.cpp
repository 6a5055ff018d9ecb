/*
 * Window timers run on a QTimer. The factory builds one with its window as QObject parent, names
 * it after its control and sets its enabled state, and each QTimer timeout is passed on as the
 * tick signal.
 */
#include "platform/ui/WindowTimer.h"

#include <QTimer>

namespace {

class QtWindowTimer : public WindowTimer {
public:
    QtWindowTimer(QObject* window, int intervalMs) : WindowTimer(window) {
        m_timer.setInterval(intervalMs);
        // A coarse timer may be off by 5%: the copy's 10050 ms could come before the countdown's
        // tenth second.
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, &WindowTimer::tick);
    }

    int interval() const override { return m_timer.interval(); }
    bool isEnabled() const override { return m_timer.isActive(); }
    // Returning early when the state already matches keeps a running timer from restarting its
    // interval.
    void setEnabled(bool enabled) override {
        if (enabled == isEnabled()) return;
        if (enabled)
            m_timer.start();
        else
            m_timer.stop();
    }

private:
    QTimer m_timer;
};

}  // namespace

WindowTimer* QtWindowTimers::create(QObject* window, const QString& name, int intervalMs,
                                    bool enabled) {
    // The window becomes the QObject parent, so the timer is deleted with it.
    auto* timer = new QtWindowTimer(window, intervalMs);
    timer->setObjectName(name);
    timer->setEnabled(enabled);
    return timer;
}
