/*
 * Builds the object that Oskaro's windows share, and gives it two helpers: one shows the setup
 * control panel through the window registry, the other writes the settings snapshot.
 */
#include "oskaro/OskaroProgram.h"

#include "oskaro/SettingsSnapshot.h"
#include "oskaro/SetupSwitchboard.h"

OskaroProgram::OskaroProgram(Messages& messages_, Dialogs& dialogs_,
                             std::function<void()> endProgram)
    : messages(messages_), dialogs(dialogs_), windows(std::move(endProgram)) {}

void OskaroProgram::showSetupSwitchboard() {
    windows.show<SetupSwitchboard>(SetupSwitchboard::kWindowName, *this);
}

bool OskaroProgram::writeSnapshot(const SettingsSnapshot& snapshot) {
    QString error;
    if (snapshot.write(&error)) return true;
    // The user is told why the file failed, and that the settings themselves were still saved.
    messages.tell("Settings File",
                  "Your settings were saved, but the settings file \"" +
                      SettingsSnapshot::filePath() + "\" could not be written: " + error,
                  MessageIcon::Exclamation);
    return false;
}
