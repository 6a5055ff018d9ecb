/*
 * Starts other programs detached from this one, so they keep running after it ends.
 */
#include "platform/Programs.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

#include "platform/Messages.h"
#include "platform/Paths.h"

bool startProgram(const QString& path) {
    // An empty path fails without any attempt, and startProgramOrTell reports it like any other
    // failed start.
    if (path.isEmpty()) return false;
    return QProcess::startDetached(nativePath(path), {});
}

bool startProgramOrTell(Messages& messages, const QString& path) {
    if (startProgram(path)) return true;
    messages.tell("Unable to Start Program",
                  "The program \"" + nativePath(path) +
                      "\" could not be started. Please check that it is installed in the "
                      "Tovira folder.",
                  MessageIcon::Critical);
    return false;
}

namespace {

QString locateProgram(const QString& file) {
    const QString native = nativePath(file);
    // A name holding a slash is taken as a path as it stands. A bare name is looked for first in
    // the Windows folder, then beside this program, and is passed on bare when neither holds an
    // executable.
    if (native.contains(QLatin1Char('/'))) return native;
    for (const QString& folder : {windowsFolder(), QCoreApplication::applicationDirPath()}) {
        const QFileInfo candidate(folder + "/" + native);
        if (candidate.isExecutable()) return candidate.filePath();
    }
    return native;
}

}  // namespace

bool shellExecute(const QString& file, const QString& parameters) {
    // The parameters go as one argument and are never split at spaces.
    return QProcess::startDetached(locateProgram(file), {parameters});
}
