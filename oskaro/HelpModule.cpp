/*
 * Opens a help topic in hh.exe, or tells the user when the viewer cannot be started.
 */
#include "oskaro/HelpModule.h"

#include "oskaro/OskaroProgram.h"
#include "platform/os/Programs.h"

QString helpViewerParameters(const QString& helpPath, const QString& topic) {
    // Plain concatenation with no separator added, so the help path must end with one.
    return helpPath + topic;
}

void ShowHelpTopic(OskaroProgram& program, const QString& topic) {
    if (shellExecute("hh.exe", helpViewerParameters(program.settings.helpPath, topic))) return;
    program.messages.tell("Help", "The help viewer \"hh.exe\" could not be started.",
                          MessageIcon::Exclamation);
}
