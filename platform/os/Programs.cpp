/*
 * Starts programs detached from this process; shellExecute first turns a bare file name into a
 * path in the Windows folder or beside the running program.
 */
#include "platform/os/Programs.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

#include "platform/os/Paths.h"

bool startProgram(const QString& path) {
    if (path.isEmpty()) return false;
    return QProcess::startDetached(nativePath(path), {});
}

namespace {

QString locateProgram(const QString& file) {
    const QString native = nativePath(file);
    // A name with any separator is used as it stands; a bare name found in neither folder is
    // passed on unchanged to QProcess.
    if (native.contains(QLatin1Char('/'))) return native;
    for (const QString& folder : {windowsFolder(), QCoreApplication::applicationDirPath()}) {
        const QFileInfo candidate(folder + "/" + native);
        if (candidate.isExecutable()) return candidate.filePath();
    }
    return native;
}

}  // namespace

bool shellExecute(const QString& file, const QString& parameters) {
    // parameters reaches the program as one argument, not split at spaces.
    return QProcess::startDetached(locateProgram(file), {parameters});
}
