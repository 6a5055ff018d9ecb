#pragma once

#include <QString>

// Velkin's own settings. Its namespace keeps them apart from Oskaro's AppSettings and LoadSettings,
// which have the same names and are linked into the same test programs.
namespace velkin {

// The settings Velkin reads, as the registry held them at the last LoadSettings.
struct AppSettings {
    QString applicationPath;   // "Application Path", ending in a separator
    QString toviraPath;        // "Tovira Path": the database file, source of the copy
    QString toviraBackupPath;  // "Tovira Backup Path": target of the copy; "None" when unset
};

// Rereads "Application Path", "Tovira Path" and "Tovira Backup Path", in that order; a missing
// value reads as the empty text.
void LoadSettings(AppSettings& settings);

}  // namespace velkin
