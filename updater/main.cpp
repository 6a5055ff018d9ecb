#include <QApplication>

#include "platform/Fonts.h"
#include "updater/Main.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    installFontSubstitutes();
    WindowLife windows([] { QCoreApplication::exit(0); });
    windows.show<Main>("Main", windows);
    return QApplication::exec();
}
