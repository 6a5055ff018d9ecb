#pragma once

#include <QObject>
#include <QString>

// A timer on a window, as the window toolkit has it: while enabled it ticks every interval on the
// window's thread. It carries its control name as object name and belongs to its window.
class WindowTimer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual int interval() const = 0;
    virtual bool isEnabled() const = 0;
    // Enabling a disabled timer starts a full interval afresh; enabling an enabled one changes
    // nothing. A disabled timer does not tick.
    virtual void setEnabled(bool enabled) = 0;

signals:
    void tick();
};

// Makes the timers of windows, so a program can run on the real clock and a test on its own.
class WindowTimers {
public:
    virtual ~WindowTimers() = default;
    // A timer named after its control, owned by window; intervalMs is above zero.
    virtual WindowTimer* create(QObject* window, const QString& name, int intervalMs,
                                bool enabled) = 0;
};

// Timers that tick on the real clock.
class QtWindowTimers : public WindowTimers {
public:
    WindowTimer* create(QObject* window, const QString& name, int intervalMs,
                        bool enabled) override;
};
