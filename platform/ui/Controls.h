#pragma once

#include <QRect>
#include <QString>

class QFont;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// Controls as the windows lay them out: colours are Windows colour numbers, places and sizes
// twips.
inline constexpr unsigned kLightGrey = 0x00E0E0E0;
inline constexpr unsigned kSilver = 0x00C0C0C0;

// Bold or not is always set, so a control never takes the boldness of its window's font.
QFont windowFont(const QString& family, double points, bool bold = false);

// The fill of a window or control, also the face of a button.
void setBackgroundColor(QWidget* widget, unsigned windowsColor);
// The colour of a control's text, for labels and text boxes alike.
void setTextColor(QWidget* widget, unsigned windowsColor);
// The fill of a text box behind its text.
void setBoxColor(QWidget* widget, unsigned windowsColor);
// What every window has: the light grey background and its own default font.
void setWindowLook(QWidget* window, const QFont& font);

// Gives a control its control name as object name, and its place.
void placeControl(QWidget* control, const QString& name, const QRect& twips);

// A graphical-style command button of the given colour, named after its control. While it has
// the focus, Enter presses it.
QPushButton* addButton(QWidget* parent, const QString& name, const QString& caption,
                       const QRect& twips, unsigned windowsColor = kSilver);
QGroupBox* addFrame(QWidget* parent, const QString& name, const QString& caption,
                    const QRect& twips);
// A rectangle outlined in a thin line, as a shape control or a colour swatch.
QFrame* addOutline(QWidget* parent, const QString& name, const QRect& twips);
QLabel* addLabel(QWidget* parent, const QString& name, const QString& caption, const QRect& twips,
                 Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
// A centred bold label for text that comes from outside the program, such as a web server's
// answer: shown as plain text, never as markup.
QLabel* addOutsideTextLabel(QWidget* parent, const QString& name, const QString& caption,
                            const QRect& twips, const QFont& font);
QLineEdit* addTextBox(QWidget* parent, const QString& name, const QRect& twips,
                      Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
