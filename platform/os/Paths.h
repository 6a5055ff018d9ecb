#pragma once

#include <QString>

// Where the "machine" of the programs lives: the registry store and the Windows folder.
// The environment variable TOVIRA_PLATFORM_ROOT chooses it; the user's data folder is the default.
QString platformRoot();

// The registry store file inside the platform root.
QString registryStorePath();

// The "WinDir" folder; when the variable is not set, the platform supplies one inside its root,
// together with its System32 folder, so files kept there always have a place.
QString windowsFolder();

// Paths are built by the programs with backslashes ("Company Letterhead\" + name); the file
// operations take them with the native separator.
QString nativePath(const QString& path);
