#include <QApplication>

#include "oskaro/OskaroProgram.h"
#include "platform/Fonts.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Oskaro ends when its own windows say so, not when a message box closes last.
    QApplication::setQuitOnLastWindowClosed(false);
    installFontSubstitutes();
    QtMessages messages("Oskaro");
    QtDialogs dialogs;
    OskaroProgram program(messages, dialogs, [] { QCoreApplication::exit(0); });
    program.showSetupSwitchboard();
    return QApplication::exec();
}
