#pragma once

#include <QString>

#include "oskaro/OskaroProgram.h"
#include "tests/common/TestSettings.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestPlatform.h"
#include "tests/support/WindowProbe.h"

// Oskaro in a temporary platform root, talking to scripted messages and dialogs. Ending the
// program is recorded instead of leaving the event loop.
struct OskaroFixture {
    TestPlatform platform;
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    bool ended = false;
    OskaroProgram program{messages, dialogs, [this] { ended = true; }};

    // The loaded window of that name, cast to its class; null when not loaded.
    template <class W>
    W* window(const QString& name) const {
        return qobject_cast<W*>(program.windows.find(name));
    }
};
