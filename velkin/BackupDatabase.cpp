#include "velkin/BackupDatabase.h"

#include "platform/Controls.h"

BackupDatabase::BackupDatabase(WindowLife& life) : ProgramWindow(life, "BackupDatabase")
{
    setFixedDialogFrame("Backing up Database", 6990, 2490);
    setBackgroundColor(this, kLightGrey);
}
