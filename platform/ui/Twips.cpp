/*
 * Builds pixel rectangles from twip values and places widgets with them.
 */
#include "platform/ui/Twips.h"

#include <QWidget>

// Each value rounds on its own to the nearest pixel: 150 twips gives 10, and 157 gives int(10.47 +
// 0.5) = 10.
QRect rectFromTwips(double left, double top, double width, double height) {
    return {pixelsFromTwips(left), pixelsFromTwips(top), pixelsFromTwips(width),
            pixelsFromTwips(height)};
}

void placeInTwips(QWidget* widget, double left, double top, double width, double height) {
    widget->setGeometry(rectFromTwips(left, top, width, height));
}
