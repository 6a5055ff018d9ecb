// Creates a demo installation: tovira-demo FOLDER
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include "common/CommandLine.h"
#include "tools/DemoInstallation.h"

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Creates a demo installation with its own machine in FOLDER.");
    parser.addPositionalArgument("FOLDER", "The folder to create; it must not hold one already.");
    const QStringList arguments = processCommandLine(parser);
    if (arguments.size() != 1) refuseCommandLine("expected one FOLDER.");
    QTextStream err(stderr);
    // Made absolute so that the start command printed below works from any working folder.
    const QString folder = QDir(arguments[0]).absolutePath();
    QString error;
    // This program's own folder is passed along with the target folder; the reason for a failure
    // comes back in error.
    if (!createDemoInstallation(folder, QCoreApplication::applicationDirPath(), &error)) {
        err << "tovira-demo: " << error << "\n";
        return 1;
    }
    // The printed command sets TOVIRA_PLATFORM_ROOT to the demo's platform folder; the single
    // quotes keep a path with spaces as one shell word.
    QTextStream(stdout) << "Demo installation created in " << folder << "\n"
                        << "Start Oskaro with: TOVIRA_PLATFORM_ROOT='" << folder << "/platform' '"
                        << folder << "/Tovira/Oskaro.exe'\n";
    return 0;
}
