#pragma once

#include <QString>

// Updater's own settings. Its namespace keeps them apart from Oskaro's AppSettings and
// LoadSettings, which have the same names.
namespace updater {

// The settings Updater reads, as the registry held them at the last LoadSettings.
struct AppSettings {
    QString applicationPath;  // "Application Path", ending in a separator
    QString updateServer;     // "Update Server": base address of the maker's web server
    QString updatePublicKey;  // "Update Public Key": the key setup programs are signed with
};

// Rereads the three settings; a missing value reads as the empty text.
void LoadSettings(AppSettings& settings);

}  // namespace updater
