#pragma once

#include <QString>

#include "oskaro/OskaroProgram.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestPlatform.h"

// Oskaro in a temporary platform root, talking to scripted messages and dialogs. Ending the
// program is recorded instead of leaving the event loop.
struct OskaroFixture {
    TestPlatform platform;
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    bool ended = false;
    OskaroProgram program{messages, dialogs, [this] { ended = true; }};

    // Writes one setting, failing the test when it cannot.
    void setSetting(const char* keyPath, const QString& name, const QString& value);

    // The loaded window of that name, cast to its class; null when not loaded.
    template <class W>
    W* window(const QString& name) const {
        return qobject_cast<W*>(program.windows.find(name));
    }
};

// Lets deferred deletions run, so unloaded windows are gone.
void processDeferredDeletes();
