/*
 * Tells Qt which installed families to try, in order, when one of four Windows font names is asked
 * for.
 */
#include "platform/ui/Fonts.h"

#include <QFont>
#include <QStringList>

void installFontSubstitutes() {
    QFont::insertSubstitutions("MS Sans Serif", QStringList{"Liberation Sans", "Arial"});
    QFont::insertSubstitutions("Verdana", QStringList{"DejaVu Sans"});
    QFont::insertSubstitutions("Arial", QStringList{"Liberation Sans"});
    QFont::insertSubstitutions("Brush Script MT", QStringList{"Kaushan Script", "Z003"});
}
