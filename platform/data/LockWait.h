#pragma once

struct sqlite3;

// Lets db wait up to about timeoutMs for a lock that another program holds, in short pauses
// between which this program's pending events are handled: its windows go on painting and its
// timers go on running. Input stays queued until the wait is over, so no click starts work in
// the middle of a database call.
void waitForLocksHandlingEvents(sqlite3* db, int timeoutMs);
