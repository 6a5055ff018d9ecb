#pragma once

#include <functional>
#include <memory>

#include "oskaro/AppSettings.h"
#include "platform/report/Printers.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowLife.h"

class SettingsSnapshot;

// What Oskaro's windows share: its settings, the way it talks to the user, and its windows.
class OskaroProgram {
public:
    OskaroProgram(Messages& messages, Dialogs& dialogs, std::function<void()> endProgram);

    // Shows the control panel, loading it afresh when it is not loaded.
    void showSetupSwitchboard();

    // Writes the settings snapshot; tells the user when it cannot be written.
    bool writeSnapshot(const SettingsSnapshot& snapshot);

    AppSettings settings;
    Messages& messages;
    Dialogs& dialogs;
    // The machine's printers; tests put their own in place.
    std::unique_ptr<Printers> printers = std::make_unique<SystemPrinters>();
    WindowLife windows;
};
