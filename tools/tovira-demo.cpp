// Creates a demo installation: tovira-demo FOLDER
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include "tools/DemoInstallation.h"

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    QTextStream err(stderr);
    if (arguments.size() != 2) {
        err << "usage: tovira-demo FOLDER\n";
        return 2;
    }
    const QString folder = QDir(arguments[1]).absolutePath();
    QString error;
    if (!createDemoInstallation(folder, QCoreApplication::applicationDirPath(), &error)) {
        err << "tovira-demo: " << error << "\n";
        return 1;
    }
    QTextStream(stdout) << "Demo installation created in " << folder << "\n"
                        << "Start Oskaro with: TOVIRA_PLATFORM_ROOT='" << folder << "/platform' '"
                        << folder << "/Tovira/Oskaro.exe'\n";
    return 0;
}
