#include <QApplication>

#include "platform/Fonts.h"
#include "velkin/VelkinProgram.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Velkin ends when its window says so, not when a message box closes last.
    QApplication::setQuitOnLastWindowClosed(false);
    installFontSubstitutes();
    QtMessages messages("Velkin");
    QtWindowTimers timers;
    VelkinProgram program(messages, timers, [] { QCoreApplication::exit(0); });
    program.showBackupDatabase();
    return QApplication::exec();
}
