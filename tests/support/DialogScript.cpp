/*
 * Answers modal dialogs by polling every 10 ms for the active modal widget and handing each new
 * one to the next step in order.
 */
#include "tests/support/DialogScript.h"

#include <QApplication>

DialogScript::DialogScript(QList<Step> steps) : m_steps(std::move(steps)) {
    connect(&m_poll, &QTimer::timeout, this, &DialogScript::answer);
    m_poll.start(10);
}

void DialogScript::answer() {
    QWidget* shown = QApplication::activeModalWidget();
    // m_answered stops a dialog that stays open after its step from taking a second step.
    if (!shown || !shown->isVisible() || shown == m_answered || m_steps.isEmpty()) return;
    m_answered = shown;
    m_steps.takeFirst()(shown);
}
