/*
 * Holds what Updater's window shares with the program. The end-program callback goes to the window
 * life, and showMain asks it to show Main under its name.
 */
#include "updater/UpdaterProgram.h"

#include "updater/UpdaterMain.h"

UpdaterProgram::UpdaterProgram(Messages& messages_, WindowTimers& timers_,
                               std::function<void()> endProgram)
    : messages(messages_), timers(timers_), windows(std::move(endProgram)) {}

void UpdaterProgram::showMain() { windows.show<Main>(Main::kWindowName, *this); }
