#pragma once

#include <functional>

#include "platform/ui/Messages.h"
#include "platform/ui/WindowLife.h"
#include "platform/ui/WindowTimer.h"
#include "velkin/AppSettings.h"

// What Velkin's window shares with the program: its settings, the way it talks to the user, the
// clock its timers run on, and its windows.
class VelkinProgram {
public:
    VelkinProgram(Messages& messages, WindowTimers& timers, std::function<void()> endProgram);

    // Loads and shows the start-up window.
    void showBackupDatabase();

    velkin::AppSettings settings;
    Messages& messages;
    WindowTimers& timers;
    WindowLife windows;
};
