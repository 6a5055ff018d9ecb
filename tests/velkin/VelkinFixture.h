#pragma once

#include <functional>

#include <QString>

#include "tests/common/TestSettings.h"
#include "tests/support/ManualTimers.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestPlatform.h"
#include "velkin/BackupDatabase.h"
#include "velkin/VelkinProgram.h"

// Scripted messages that let the test look at the program while a message is open.
class WatchedMessages : public ScriptedMessages {
public:
    MessageAnswer ask(const Message& message) override;

    // Called with each message before it is answered.
    std::function<void(const Message&)> whileShown;
};

// Velkin in a temporary platform root, with scripted messages and timers on a manual clock.
// Ending the program is recorded instead of leaving the event loop.
struct VelkinFixture {
    TestPlatform platform;
    WatchedMessages messages;
    ManualTimers timers;
    bool ended = false;
    VelkinProgram program{messages, timers, [this] { ended = true; }};

    // Sets the three settings Velkin reads.
    void setPaths(const QString& applicationPath, const QString& toviraPath,
                  const QString& backupPath);

    // Loads and shows the window.
    BackupDatabase* open();
    // The loaded window; null when it is not loaded.
    BackupDatabase* window() const;
    // The window's timer of that name.
    WindowTimer* timer(const char* name) const;
};
