#include "tests/support/ManualTimers.h"

#include <QTest>

ManualTimer::ManualTimer(QObject* window, const ManualTimers& clock, int intervalMs)
    : WindowTimer(window), m_clock(clock), m_interval(intervalMs) {}

void ManualTimer::setEnabled(bool enabled) {
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    m_dueAt = m_clock.now() + m_interval;
}

void ManualTimer::fire() {
    m_dueAt += m_interval;
    emit tick();
}

WindowTimer* ManualTimers::create(QObject* window, const QString& name, int intervalMs,
                                  bool enabled) {
    if (intervalMs <= 0) QTest::qFail("A window timer needs an interval", __FILE__, __LINE__);
    auto* timer = new ManualTimer(window, *this, qMax(intervalMs, 1));
    timer->setObjectName(name);
    timer->setEnabled(enabled);
    m_timers.append(timer);
    return timer;
}

void ManualTimers::advance(qint64 ms) {
    const qint64 until = m_now + ms;
    while (ManualTimer* timer = nextDue(until)) {
        m_now = timer->dueAt();
        timer->fire();
    }
    // A tick may have moved the clock further itself, as time passes while a message is open.
    m_now = qMax(m_now, until);
}

// The enabled timer due first, no later than until; of timers due together, the one made first.
ManualTimer* ManualTimers::nextDue(qint64 until) const {
    ManualTimer* next = nullptr;
    for (const QPointer<ManualTimer>& timer : m_timers) {
        if (!timer || !timer->isEnabled() || timer->dueAt() > until) continue;
        if (!next || timer->dueAt() < next->dueAt()) next = timer;
    }
    return next;
}
