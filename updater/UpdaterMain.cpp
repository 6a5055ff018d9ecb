#include "updater/UpdaterMain.h"

#include "platform/ui/Controls.h"

Main::Main(WindowLife& life) : ProgramWindow(life, kWindowName) {
    setFixedDialogFrame("Brellin - Tovira Update Utility", 6525, 3060, TaskbarButton::Shown);
    setBackgroundColor(this, kLightGrey);
    setFont(windowFont("Verdana", 9.75));
}
