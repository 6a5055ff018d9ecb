/*
 * Starts Velkin: sets up Qt, the program identity and the font substitutes, then opens the backup
 * window and runs the event loop until exit(0).
 */
#include <QApplication>

#include "package/ProgramIdentity.h"
#include "platform/ui/Fonts.h"
#include "velkin/VelkinProgram.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    presentProgram(kVelkinIdentity);
    installFontSubstitutes();
    QtMessages messages("Velkin");
    QtWindowTimers timers;
    VelkinProgram program(messages, timers, [] { QCoreApplication::exit(0); });
    program.showBackupDatabase();
    return QApplication::exec();
}
