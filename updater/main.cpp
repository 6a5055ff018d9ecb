/*
 * Starts Updater: it sets up the application, its identity, font substitutes, and Qt message and
 * timer services, then shows the main window. Ending the program exits the event loop with code 0.
 */
#include <QApplication>

#include "package/ProgramIdentity.h"
#include "platform/ui/Fonts.h"
#include "updater/UpdaterProgram.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    presentProgram(kUpdaterIdentity);
    installFontSubstitutes();
    QtMessages messages("Updater");
    QtWindowTimers timers;
    UpdaterProgram program(messages, timers, [] { QCoreApplication::exit(0); });
    program.showMain();
    return QApplication::exec();
}
