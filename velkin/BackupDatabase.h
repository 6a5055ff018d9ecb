#pragma once

#include "platform/WindowLife.h"

// Velkin's single window; the countdown and the copy come later, it only opens with its caption.
class BackupDatabase : public ProgramWindow {
    Q_OBJECT
public:
    explicit BackupDatabase(WindowLife& life);
};
