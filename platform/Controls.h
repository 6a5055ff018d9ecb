#pragma once

#include <QRect>
#include <QString>

class QFont;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

// Controls as the windows lay them out: colours are Windows colour numbers, places and sizes
// twips.
inline constexpr unsigned kLightGrey = 0x00E0E0E0;
inline constexpr unsigned kSilver = 0x00C0C0C0;

QFont windowFont(const QString& family, double points);
void setBackgroundColor(QWidget* widget, unsigned windowsColor);

// A graphical-style command button of the given colour, named after its control.
QPushButton* addButton(QWidget* parent, const QString& name, const QString& caption,
                       const QRect& twips, unsigned windowsColor = kSilver);
QGroupBox* addFrame(QWidget* parent, const QString& name, const QString& caption,
                    const QRect& twips);
QLabel* addLabel(QWidget* parent, const QString& name, const QString& caption, const QRect& twips);
