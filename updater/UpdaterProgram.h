#pragma once

#include <chrono>
#include <functional>

#include "platform/net/HttpFetch.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowLife.h"
#include "platform/ui/WindowTimer.h"
#include "updater/AppSettings.h"

// What Updater's window shares with the program: its settings, the way it talks to the user, the
// clock its timers run on, and its windows.
class UpdaterProgram {
public:
    UpdaterProgram(Messages& messages, WindowTimers& timers, std::function<void()> endProgram);

    // Loads and shows the start-up window.
    void showMain();

    updater::AppSettings settings;
    Messages& messages;
    WindowTimers& timers;
    WindowLife windows;
    // How long a download waits for the server before it gives up.
    std::chrono::milliseconds networkTimeout = kNetworkTimeout;
};
