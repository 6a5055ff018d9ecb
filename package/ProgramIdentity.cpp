#include "package/ProgramIdentity.h"

#include <QGuiApplication>
#include <QIcon>

#include "common/CommandLine.h"

namespace {

// The icon as drawn at every size the package installs, built into the program.
QIcon builtInIcon(const QString& name) {
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1/%2.png").arg(size).arg(name), QSize(size, size));
    return icon;
}

}  // namespace

void presentProgram(const ProgramIdentity& identity) {
    processProgramCommandLine(identity.name, identity.description);
    QGuiApplication::setWindowIcon(builtInIcon(identity.icon));
    QGuiApplication::setDesktopFileName(identity.desktopId);
}
