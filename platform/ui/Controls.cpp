/*
 * Builds Qt widgets that are placed and coloured in the windows' own units. Each add function
 * creates a widget under its parent, gives it its name and its place in twips through
 * placeControl, and then sets only what that kind of widget needs. Colours arrive as Windows
 * colour numbers and become palette entries through setColor.
 */
#include "platform/ui/Controls.h"

#include <initializer_list>

#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/ui/Twips.h"
#include "platform/ui/WindowsColor.h"

namespace {

// Every role gets the same colour. The palette is copied, changed and set back as a whole, so
// roles that are not named keep their values.
void setColor(QWidget* widget, std::initializer_list<QPalette::ColorRole> roles,
              unsigned windowsColor) {
    QPalette palette = widget->palette();
    for (const QPalette::ColorRole role : roles)
        palette.setColor(role, colorFromWindows(windowsColor));
    widget->setPalette(palette);
}

}  // namespace

QFont windowFont(const QString& family, double points, bool bold) {
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Window is a widget's fill and Button is a button's face. Without autoFillBackground, a plain
// widget would not paint its Window colour and its parent would show through.
void setBackgroundColor(QWidget* widget, unsigned windowsColor) {
    setColor(widget, {QPalette::Window, QPalette::Button}, windowsColor);
    widget->setAutoFillBackground(true);
}

// Labels draw with WindowText and text boxes with Text, so both roles are set.
void setTextColor(QWidget* widget, unsigned windowsColor) {
    setColor(widget, {QPalette::WindowText, QPalette::Text}, windowsColor);
}

void setBoxColor(QWidget* widget, unsigned windowsColor) {
    setColor(widget, {QPalette::Base}, windowsColor);
}

void setWindowLook(QWidget* window, const QFont& font) {
    setBackgroundColor(window, kLightGrey);
    window->setFont(font);
}

// The rectangle's four values go to placeInTwips unchanged, so the conversion from twips to pixels
// is left to it.
void placeControl(QWidget* control, const QString& name, const QRect& twips) {
    control->setObjectName(name);
    placeInTwips(control, twips.x(), twips.y(), twips.width(), twips.height());
}

QPushButton* addButton(QWidget* parent, const QString& name, const QString& caption,
                       const QRect& twips, unsigned windowsColor) {
    auto* button = new QPushButton(caption, parent);
    placeControl(button, name, twips);
    // Enter presses the button that has the focus, as Space does.
    button->setAutoDefault(true);
    // The colour, kSilver unless one is given, reaches the button's face through the Button role
    // that setBackgroundColor sets.
    setBackgroundColor(button, windowsColor);
    return button;
}

QGroupBox* addFrame(QWidget* parent, const QString& name, const QString& caption,
                    const QRect& twips) {
    auto* frame = new QGroupBox(caption, parent);
    placeControl(frame, name, twips);
    return frame;
}

QFrame* addOutline(QWidget* parent, const QString& name, const QRect& twips) {
    auto* outline = new QFrame(parent);
    placeControl(outline, name, twips);
    // Box with Plain draws a flat outline rather than a raised or sunken frame.
    outline->setFrameStyle(QFrame::Box | QFrame::Plain);
    return outline;
}

QLabel* addLabel(QWidget* parent, const QString& name, const QString& caption, const QRect& twips,
                 Qt::Alignment alignment) {
    auto* label = new QLabel(caption, parent);
    placeControl(label, name, twips);
    label->setAlignment(alignment);
    return label;
}

QLabel* addOutsideTextLabel(QWidget* parent, const QString& name, const QString& caption,
                            const QRect& twips, const QFont& font) {
    QLabel* label = addLabel(parent, name, caption, twips, Qt::AlignHCenter | Qt::AlignTop);
    label->setFont(font);
    // With the default AutoText, text that looks like markup could be shown as rich text.
    // PlainText shows its tags as they are.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLineEdit* addTextBox(QWidget* parent, const QString& name, const QRect& twips,
                      Qt::Alignment alignment) {
    auto* box = new QLineEdit(parent);
    placeControl(box, name, twips);
    box->setAlignment(alignment);
    return box;
}
