/*
 * Holds Velkin's shared services and opens its only window; WindowLife keeps the callback that
 * ends the program.
 */
#include "velkin/VelkinProgram.h"

#include "velkin/BackupDatabase.h"

VelkinProgram::VelkinProgram(Messages& messages_, WindowTimers& timers_,
                             std::function<void()> endProgram)
    : messages(messages_), timers(timers_), windows(std::move(endProgram)) {}

void VelkinProgram::showBackupDatabase() {
    windows.show<BackupDatabase>(BackupDatabase::kWindowName, *this);
}
