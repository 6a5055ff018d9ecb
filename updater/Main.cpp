/*
 * Opens Updater's window with its caption, a fixed dialog frame, a light grey background and
 * Verdana 9.75, and nothing more.
 */
#include "updater/Main.h"

#include "platform/Controls.h"

Main::Main(WindowLife& life) : ProgramWindow(life, "Main") {
    setFixedDialogFrame("Brellin - Tovira Update Utility", 6525, 3060, TaskbarButton::Shown);
    setBackgroundColor(this, kLightGrey);
    setFont(windowFont("Verdana", 9.75));
}
