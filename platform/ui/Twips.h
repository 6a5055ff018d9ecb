#pragma once

#include <QRect>

class QWidget;

// Window sizes and places are given in twips; the screen has 15 twips to a pixel.
constexpr int kTwipsPerPixel = 15;

constexpr int pixelsFromTwips(double twips) { return int(twips / kTwipsPerPixel + 0.5); }

QRect rectFromTwips(double left, double top, double width, double height);
void placeInTwips(QWidget* widget, double left, double top, double width, double height);
