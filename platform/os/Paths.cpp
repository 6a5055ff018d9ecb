/*
 * Places the platform's files: the root comes from TOVIRA_PLATFORM_ROOT or the user's generic data
 * folder, and the registry store and a supplied Windows folder lie inside it.
 */
#include "platform/os/Paths.h"

#include <QDir>
#include <QStandardPaths>

QString platformRoot() {
    const QString chosen = qEnvironmentVariable("TOVIRA_PLATFORM_ROOT");
    if (!chosen.isEmpty()) return nativePath(chosen);
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/tovira";
}

QString registryStorePath() { return platformRoot() + "/registry.sqlite"; }

QString windowsFolder() {
    const QString winDir = qEnvironmentVariable("WinDir");
    if (!winDir.isEmpty()) return winDir;
    const QString supplied = platformRoot() + "/Windows";
    // One mkpath call makes both the folder and its System32; its result is not checked.
    QDir().mkpath(supplied + "/System32");
    return supplied;
}

QString nativePath(const QString& path) {
    QString native = path;
    // "Letters\\a.doc" becomes "Letters/a.doc".
    native.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return native;
}
