#pragma once

#include <functional>
#include <utility>

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QKeyEvent;
class QPushButton;
class WindowLife;

// A window of a program: loaded when created, unloaded when closed. Closing it, by a button or by
// its close box, runs its unload handling, unless the program is ending at once.
class ProgramWindow : public QWidget {
    Q_OBJECT
public:
    // windowName identifies the window to WindowLife::show; it becomes the object name.
    ProgramWindow(WindowLife& life, const QString& windowName);
    ~ProgramWindow() override;

    // Unloads this window: its unload handling runs, then it is gone.
    void unload();

protected:
    enum class TaskbarButton { Hidden, Shown };
    // A fixed dialog frame of the given client size in twips, centred on the screen, with a close
    // box and no minimise or maximise buttons.
    void setFixedDialogFrame(const QString& caption, double widthTwips, double heightTwips,
                             TaskbarButton taskbarButton = TaskbarButton::Hidden);
    // Default and cancel buttons, as in a dialog: Enter that no focused command button takes
    // presses the default button, Escape the cancel button.
    void setDefaultButton(QPushButton* button);
    void setCancelButton(QPushButton* button);
    // Runs when the window is unloaded, however that is caused.
    virtual void unloadHandling() {}
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    WindowLife& life() const { return m_life; }

private:
    // The default button for Enter, the cancel button for Escape; null for other keys or when
    // the window has no such button.
    QPushButton* buttonPressedBy(int key) const;

    WindowLife& m_life;
    QPointer<QPushButton> m_defaultButton;
    QPointer<QPushButton> m_cancelButton;
};

// The windows of one program: show loads a window if it is not loaded; the program ends when its
// last window is unloaded, or at once by endAtOnce, which skips every unload handling.
class WindowLife {
public:
    explicit WindowLife(std::function<void()> endProgram);
    ~WindowLife();
    WindowLife(const WindowLife&) = delete;
    WindowLife& operator=(const WindowLife&) = delete;

    // Shows the window of that name, loading it with the arguments when it is not loaded.
    template <class W, class... Args>
    W* show(const QString& windowName, Args&&... args) {
        W* window = qobject_cast<W*>(find(windowName));
        if (!window) window = new W(std::forward<Args>(args)...);
        bringToFront(window);
        return window;
    }

    ProgramWindow* find(const QString& windowName) const;
    bool isLoaded(const QString& windowName) const { return find(windowName) != nullptr; }
    bool isEnding() const { return m_ending; }
    bool hasEnded() const { return m_ended; }

    // Ends the program at once: every window closes without its unload handling.
    void endAtOnce();

private:
    friend class ProgramWindow;
    void loaded(ProgramWindow* window);
    void unloaded(ProgramWindow* window);
    void bringToFront(QWidget* window);
    void end();

    std::function<void()> m_endProgram;
    QList<QPointer<ProgramWindow>> m_windows;
    bool m_ending = false;
    bool m_ended = false;
};
