/*
 * Looks up a window's controls by object name and class, drives them with simulated mouse and key
 * input, and checks their caption, geometry and font against a design table. Every lookup goes
 * through findControl, which records a test failure itself, so callers only stop on null.
 * verifyLayout stops at the first control that does not match, because each QTest compare call
 * reports its own failure and returns false.
 */
#include "tests/support/WindowProbe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "platform/ui/Twips.h"

QWidget* findControl(const QWidget* window, const QString& name, const char* className) {
    QWidget* found = window ? window->findChild<QWidget*>(name) : nullptr;
    // inherits checks the whole class chain, so asking for "QWidget" accepts any control; a
    // control that exists under that name but has the wrong class fails just as a missing one
    // does.
    if (found && found->inherits(className)) return found;
    QTest::qFail(qPrintable(QStringLiteral("no %1 named %2").arg(className, name)), __FILE__,
                 __LINE__);
    return nullptr;
}

void click(const QWidget* window, const QString& name) {
    if (auto* button = control<QPushButton>(window, name))
        QTest::mouseClick(button, Qt::LeftButton);
}

void typeInto(const QWidget* window, const QString& name, const QString& text) {
    auto* box = control<QLineEdit>(window, name);
    if (!box) return;
    box->setFocus();
    // Selecting everything and then pressing one Backspace clears the old text through key events,
    // so the box sees the same edits a user would make.
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

namespace {

bool compareControl(const QWidget* window, const ControlLayout& design) {
    const QWidget* widget = findControl(window, design.name, "QWidget");
    if (!widget) return false;
    const QString where = QStringLiteral(" of %1").arg(design.name);
    // A frame's caption is its title.
    QVariant text = widget->property("text");
    if (!text.isValid()) text = widget->property("title");
    if (text.isValid() &&
        !QTest::qCompare(text.toString(), design.caption, qPrintable("caption" + where), "design",
                         __FILE__, __LINE__))
        return false;
    const QRect expected = rectFromTwips(design.left, design.top, design.width, design.height);
    if (!QTest::qCompare(widget->geometry(), expected, qPrintable("place" + where), "design",
                         __FILE__, __LINE__))
        return false;
    if (!QTest::qCompare(widget->font().family(), QString(design.fontName),
                         qPrintable("font" + where), "design", __FILE__, __LINE__))
        return false;
    if (!QTest::qCompare(widget->font().pointSizeF(), design.fontSize,
                         qPrintable("font size" + where), "design", __FILE__, __LINE__))
        return false;
    return QTest::qCompare(widget->font().bold(), design.bold, qPrintable("bold" + where), "design",
                           __FILE__, __LINE__);
}

}  // namespace

void verifyLayout(const QWidget* window, const QList<ControlLayout>& design) {
    for (const ControlLayout& item : design)
        if (!compareControl(window, item)) return;
}

void processDeferredDeletes() {
    // deleteLater only posts a DeferredDelete event; sending those events here destroys such
    // widgets now, before the test looks at what is left.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}
