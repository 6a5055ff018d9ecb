/*
 * Makes the child controls the windows lay out in twips. Each add helper creates the widget under
 * its parent, names it, and places it through placeInTwips, leaving it to Qt's parent-child
 * ownership.
 */
#include "platform/Controls.h"

#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "platform/Twips.h"
#include "platform/WindowsColor.h"

QFont windowFont(const QString& family, double points) {
    QFont font(family);
    font.setPointSizeF(points);
    return font;
}

// Both roles take the colour, since a push button paints its face from Button while other widgets
// use Window; autofill makes the widget paint its Window colour behind itself.
void setBackgroundColor(QWidget* widget, unsigned windowsColor) {
    QPalette palette = widget->palette();
    const QColor color = colorFromWindows(windowsColor);
    palette.setColor(QPalette::Window, color);
    palette.setColor(QPalette::Button, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

namespace {

void place(QWidget* widget, const QString& name, const QRect& twips) {
    widget->setObjectName(name);
    placeInTwips(widget, twips.x(), twips.y(), twips.width(), twips.height());
}

}  // namespace

QPushButton* addButton(QWidget* parent, const QString& name, const QString& caption,
                       const QRect& twips, unsigned windowsColor) {
    auto* button = new QPushButton(caption, parent);
    place(button, name, twips);
    setBackgroundColor(button, windowsColor);
    return button;
}

QGroupBox* addFrame(QWidget* parent, const QString& name, const QString& caption,
                    const QRect& twips) {
    auto* frame = new QGroupBox(caption, parent);
    place(frame, name, twips);
    return frame;
}

QLabel* addLabel(QWidget* parent, const QString& name, const QString& caption, const QRect& twips) {
    auto* label = new QLabel(caption, parent);
    place(label, name, twips);
    return label;
}
