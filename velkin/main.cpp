#include <QApplication>

#include "platform/Fonts.h"
#include "velkin/BackupDatabase.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    installFontSubstitutes();
    WindowLife windows([] { QCoreApplication::exit(0); });
    windows.show<BackupDatabase>("BackupDatabase", windows);
    return QApplication::exec();
}
