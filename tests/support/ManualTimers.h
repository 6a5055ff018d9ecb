#pragma once

#include <QList>
#include <QPointer>

#include "platform/ui/WindowTimer.h"

class ManualTimer;

// Window timers on a clock that only the test moves: advance() fires every enabled timer as its
// interval runs out, in time order, as the real clock would, without waiting.
class ManualTimers : public WindowTimers {
public:
    WindowTimer* create(QObject* window, const QString& name, int intervalMs,
                        bool enabled) override;

    // Moves the clock on by ms milliseconds.
    void advance(qint64 ms);
    qint64 now() const { return m_now; }

private:
    ManualTimer* nextDue(qint64 until) const;

    qint64 m_now = 0;
    QList<QPointer<ManualTimer>> m_timers;
};

class ManualTimer : public WindowTimer {
public:
    ManualTimer(QObject* window, const ManualTimers& clock, int intervalMs);

    int interval() const override { return m_interval; }
    bool isEnabled() const override { return m_enabled; }
    void setEnabled(bool enabled) override;

    qint64 dueAt() const { return m_dueAt; }
    // Ticks and starts the next interval.
    void fire();

private:
    const ManualTimers& m_clock;
    int m_interval;
    bool m_enabled = false;
    qint64 m_dueAt = 0;
};
