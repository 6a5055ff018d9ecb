/*
 * Fills AppSettings from stored settings, reading the application path under the product key and
 * both database paths under the database key.
 */
#include "velkin/AppSettings.h"

#include "common/SettingsKeys.h"

namespace velkin {

void LoadSettings(AppSettings& settings) {
    settings.applicationPath = readSetting(kProductKey, "Application Path");
    settings.toviraPath = readSetting(kDatabaseKey, "Tovira Path");
    settings.toviraBackupPath = readSetting(kDatabaseKey, "Tovira Backup Path");
}

}  // namespace velkin
