#pragma once

#include <optional>

#include <QString>

// The setup program of a published version v: "Tovira-" + the first, third and last characters
// of v + "-Setup.exe" (Tovira-214-Setup.exe for 2.1.4). A position beyond the end of v adds
// nothing. None when a character taken is not a letter, a digit, '.', '-' or '_': the name
// becomes a file name and a web address, and a version from the server must not lead elsewhere.
std::optional<QString> setupFileName(const QString& publishedVersion);

// Where the setup program is saved: "Application Path" + "/Setup/" + its name.
QString setupPath(const QString& applicationPath, const QString& fileName);

// The download's progress in whole percent, bytes received / size x 100 rounded half to even;
// none when the size is unknown. An empty body is complete at once.
std::optional<int> progressPercent(qint64 received, std::optional<qint64> size);
