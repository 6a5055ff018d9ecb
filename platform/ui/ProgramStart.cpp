/*
 * Starts a program by path and, when that fails, tells the user in a critical OK-only message that
 * names the path in its native form.
 */
#include "platform/ui/ProgramStart.h"

#include "platform/os/Paths.h"
#include "platform/os/Programs.h"
#include "platform/ui/Messages.h"

bool startProgramOrTell(Messages& messages, const QString& path) {
    if (startProgram(path)) return true;
    messages.tell("Unable to Start Program",
                  "The program \"" + nativePath(path) +
                      "\" could not be started. Please check that it is installed in the "
                      "Tovira folder.",
                  MessageIcon::Critical);
    return false;
}
