/*
 * Starts Oskaro: presents its identity, shows the setup switchboard, and runs the event loop until
 * the program's end callback exits it.
 */
#include <QApplication>

#include "oskaro/OskaroProgram.h"
#include "package/ProgramIdentity.h"
#include "platform/ui/Fonts.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    presentProgram(kOskaroIdentity);
    installFontSubstitutes();
    QtMessages messages("Oskaro");
    QtDialogs dialogs;
    OskaroProgram program(messages, dialogs, [] { QCoreApplication::exit(0); });
    program.showSetupSwitchboard();
    return QApplication::exec();
}
