// Runs before a program of the installed package starts: prepares the user's own installation on
// the first start, and does nothing once it is there.
#include <QApplication>
#include <QDir>
#include <QTextStream>

#include "common/CommandLine.h"
#include "common/Version.h"
#include "platform/ui/Messages.h"
#include "tools/FirstStart.h"

namespace {

// The package's files, found from this program's own folder wherever the package was installed.
PackageLayout installedPackage() {
    const QDir programs(QCoreApplication::applicationDirPath());
    const QString data = programs.absoluteFilePath(QStringLiteral(TOVIRA_DATA_FROM_PROGRAMS));
    return {programs.absolutePath(), QDir::cleanPath(data + "/help"),
            QDir::cleanPath(data + "/defaults.reg"), QStringLiteral(TOVIRA_COMPANY_FILE),
            suiteVersion()};
}

bool prepare(int argc, char* argv[], QString* error) {
    QCoreApplication app(argc, argv);
    processProgramCommandLine(
        "tovira-first-start",
        "Prepares the user's own Tovira installation before its first start.");
    return prepareFirstStart(installedPackage(), error);
}

// A start from the desktop's menu has no terminal: the reason is shown on the screen as well.
void tellOnScreen(int argc, char* argv[], const QString& reason) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return;
    QApplication app(argc, argv);
    QtMessages("Tovira").tell("Tovira", "Your Tovira installation cannot be prepared.\n\n" + reason,
                              MessageIcon::Critical);
}

}  // namespace

int main(int argc, char* argv[]) {
    QString error;
    if (prepare(argc, argv, &error)) return 0;
    QTextStream(stderr) << "tovira-first-start: " << error << "\n";
    tellOnScreen(argc, argv, error);
    return 1;
}
