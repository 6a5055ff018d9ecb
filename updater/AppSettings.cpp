/*
 * Fills Updater's settings from the values stored under the product key; each call overwrites all
 * three fields, including any set before.
 */
#include "updater/AppSettings.h"

#include "common/SettingsKeys.h"
#include "common/UpdateServer.h"

namespace updater {

void LoadSettings(AppSettings& settings) {
    settings.applicationPath = readSetting(kProductKey, "Application Path");
    settings.updateServer = readSetting(kProductKey, kUpdateServerSetting);
    settings.updatePublicKey = readSetting(kProductKey, kUpdatePublicKeySetting);
}

}  // namespace updater
