#include "platform/ui/WindowLife.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>

#include "platform/ui/Twips.h"

ProgramWindow::ProgramWindow(WindowLife& life, const QString& windowName)
    : QWidget(nullptr), m_life(life) {
    setObjectName(windowName);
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
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame({}, size);
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

// The default button takes Enter as the default one; were it auto-default too (as every command
// button is made, see addButton), Qt would drop its default mark when it loses the focus.
void ProgramWindow::setDefaultButton(QPushButton* button) {
    m_defaultButton = button;
    button->setDefault(true);
    button->setAutoDefault(false);
}

void ProgramWindow::setCancelButton(QPushButton* button) { m_cancelButton = button; }

QPushButton* ProgramWindow::buttonPressedBy(int key) const {
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return m_defaultButton;
        case Qt::Key_Escape:
            return m_cancelButton;
        default:
            return nullptr;
    }
}

// Keys reach the window when the focused control leaves them.
void ProgramWindow::keyPressEvent(QKeyEvent* event) {
    if (QPushButton* button = buttonPressedBy(event->key()))
        button->click();
    else
        QWidget::keyPressEvent(event);
}

void ProgramWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    if (m_life.isEnding()) return;
    unloadHandling();
    m_life.unloaded(this);
}

WindowLife::WindowLife(std::function<void()> endProgram) : m_endProgram(std::move(endProgram)) {
    // The program ends when its own windows say so, not when a message box closes last.
    QGuiApplication::setQuitOnLastWindowClosed(false);
}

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
