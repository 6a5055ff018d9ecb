/*
 * Supports the backup window tests: a message double that runs a test hook before answering, and
 * fixture helpers that write the three settings and find the window and its timers by name.
 */
#include "tests/velkin/VelkinFixture.h"

#include <QTest>

#include "common/SettingsKeys.h"

MessageAnswer WatchedMessages::ask(const Message& message) {
    // The hook runs first, so it sees the program while the message is open; the scripted answer
    // is returned after it. An unset hook is skipped.
    if (whileShown) whileShown(message);
    return ScriptedMessages::ask(message);
}

void VelkinFixture::setPaths(const QString& applicationPath, const QString& toviraPath,
                             const QString& backupPath) {
    setSetting(kProductKey, "Application Path", applicationPath);
    setSetting(kDatabaseWriteKey, "Tovira Path", toviraPath);
    setSetting(kDatabaseWriteKey, "Tovira Backup Path", backupPath);
}

BackupDatabase* VelkinFixture::open() {
    program.showBackupDatabase();
    return window();
}

BackupDatabase* VelkinFixture::window() const {
    return qobject_cast<BackupDatabase*>(program.windows.find(BackupDatabase::kWindowName));
}

WindowTimer* VelkinFixture::timer(const char* name) const {
    const BackupDatabase* backup = window();
    // Null when no window is loaded, so a test can ask after the window has closed.
    return backup ? backup->findChild<WindowTimer*>(name) : nullptr;
}
