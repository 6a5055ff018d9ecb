#include <QApplication>

#include "package/ProgramIdentity.h"
#include "platform/ui/Fonts.h"
#include "updater/UpdaterMain.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    presentProgram(kUpdaterIdentity);
    installFontSubstitutes();
    WindowLife windows([] { QCoreApplication::exit(0); });
    windows.show<Main>(Main::kWindowName, windows);
    return QApplication::exec();
}
