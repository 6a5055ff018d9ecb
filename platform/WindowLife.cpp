/*
 * Keeps the list of a program's top-level windows and ends the program once the last one goes.
 * Each ProgramWindow joins its WindowLife when built and leaves on close or destruction, and
 * unloaded runs the end callback when the list empties. endAtOnce and the WindowLife destructor
 * set the ending flag first, so windows closed then skip unloadHandling. end runs the callback at
 * most once.
 */
#include "platform/WindowLife.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

#include "platform/Twips.h"

ProgramWindow::ProgramWindow(WindowLife& life, const QString& windowName)
    : QWidget(nullptr), m_life(life) {
    setObjectName(windowName);
    // Closing therefore deletes the window, and its destructor calls unloaded again; that second
    // call finds nothing to remove and returns.
    setAttribute(Qt::WA_DeleteOnClose);
    m_life.loaded(this);
}

ProgramWindow::~ProgramWindow() { m_life.unloaded(this); }

void ProgramWindow::unload() { close(); }

void ProgramWindow::setFixedDialogFrame(const QString& caption, double widthTwips,
                                        double heightTwips, TaskbarButton taskbarButton) {
    setWindowTitle(caption);
    // Utility windows keep out of the taskbar.
    const Qt::WindowType kind = taskbarButton == TaskbarButton::Shown ? Qt::Dialog : Qt::Tool;
    setWindowFlags(kind | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    const QSize size(pixelsFromTwips(widthTwips), pixelsFromTwips(heightTwips));
    setFixedSize(size);
    // Without a primary screen the window keeps its default place. For example, a 400 by 300
    // window on a 1920 by 1040 available area at the origin gets its top-left corner at (760,
    // 370).
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame({}, size);
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void ProgramWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    if (m_life.isEnding()) return;
    unloadHandling();
    m_life.unloaded(this);
}

WindowLife::WindowLife(std::function<void()> endProgram) : m_endProgram(std::move(endProgram)) {}

WindowLife::~WindowLife() {
    m_ending = true;
    for (const auto& window : std::as_const(m_windows)) delete window.data();
}

ProgramWindow* WindowLife::find(const QString& windowName) const {
    for (const auto& window : m_windows)
        if (window && window->objectName() == windowName) return window;
    return nullptr;
}

void WindowLife::bringToFront(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
}

void WindowLife::loaded(ProgramWindow* window) { m_windows.append(window); }

void WindowLife::unloaded(ProgramWindow* window) {
    if (!m_windows.removeOne(window)) return;
    if (m_windows.isEmpty() && !m_ending) end();
}

void WindowLife::endAtOnce() {
    m_ending = true;
    // The copied windows are closed only after the list is emptied, so unloaded from those closes
    // finds nothing, and end runs here just once.
    const auto windows = m_windows;
    m_windows.clear();
    for (const auto& window : windows)
        if (window) window->close();
    end();
}

void WindowLife::end() {
    if (m_ended) return;
    m_ended = true;
    if (m_endProgram) m_endProgram();
}
