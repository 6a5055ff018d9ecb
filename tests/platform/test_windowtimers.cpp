/*
 * Drives QtWindowTimers on the real event loop. A timer created enabled ticks, one created
 * disabled stays silent until it is enabled, and disabling a timer stops its ticks. Created timers
 * become children of the window and can be found by the name given.
 */
#include <QTest>

#include "platform/ui/WindowTimer.h"

// The real clock behind the windows' timers.
class TestWindowTimers : public QObject {
    Q_OBJECT
private slots:
    void ticksWhileEnabledOnly();
};

void TestWindowTimers::ticksWhileEnabledOnly() {
    QObject window;
    QtWindowTimers timers;
    WindowTimer* running = timers.create(&window, "Timer2", 20, true);
    WindowTimer* idle = timers.create(&window, "Timer3", 20, false);
    QCOMPARE(window.findChild<WindowTimer*>("Timer2"), running);
    QCOMPARE(running->interval(), 20);
    int runningTicks = 0;
    int idleTicks = 0;
    connect(running, &WindowTimer::tick, [&runningTicks] { ++runningTicks; });
    connect(idle, &WindowTimer::tick, [&idleTicks] { ++idleTicks; });

    // QTRY_VERIFY spins the event loop until the condition holds or it times out; at 20 ms, three
    // ticks need about 60 ms.
    QTRY_VERIFY(runningTicks >= 3);
    QCOMPARE(idleTicks, 0);
    QVERIFY(!idle->isEnabled());

    running->setEnabled(false);
    // Taken right after disabling, so any later tick of the stopped timer makes the final compare
    // fail.
    const int ticksWhenStopped = runningTicks;
    idle->setEnabled(true);
    QTRY_VERIFY(idleTicks >= 3);
    QCOMPARE(runningTicks, ticksWhenStopped);
}

QTEST_MAIN(TestWindowTimers)
#include "test_windowtimers.moc"
