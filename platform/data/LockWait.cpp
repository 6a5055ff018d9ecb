#include "platform/data/LockWait.h"

#include <sqlite3.h>

#include <QCoreApplication>

namespace {

constexpr int kPauseMs = 20;

// The engine counts the calls of one wait from 0; like its own timeout, the time waited is
// reckoned from that count.
int handleEventsWhileLocked(void* timeout, int attempt) {
    const auto timeoutMs = static_cast<int>(reinterpret_cast<quintptr>(timeout));
    if (attempt * kPauseMs >= timeoutMs) return 0;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    sqlite3_sleep(kPauseMs);
    return 1;
}

}  // namespace

void waitForLocksHandlingEvents(sqlite3* db, int timeoutMs) {
    sqlite3_busy_handler(db, handleEventsWhileLocked,
                         reinterpret_cast<void*>(static_cast<quintptr>(timeoutMs)));
}
