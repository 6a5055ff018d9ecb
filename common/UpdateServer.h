#pragma once

#include <QString>

// The maker's web server, where the version file and the setup programs are published. The
// "Update Server" setting holds its base address ("https://updates.example.com"); an address
// without a scheme means https, and http is used only when the setting says "http://" itself.

// The settings of the update path, under the product key.
inline constexpr char kUpdateServerSetting[] = "Update Server";
inline constexpr char kUpdatePublicKeySetting[] = "Update Public Key";

// The "Update Server" setting as it stands now.
QString configuredUpdateServer();

// The version file's address on the server: base + "/Download/Tovira-CurrentVersion.txt". The
// empty text when the server is not set or is not an http or https address.
QString versionFileUrl(const QString& updateServer);
// A setup program's address on the server: base + "/Download/" + file name; empty as above.
QString setupDownloadUrl(const QString& updateServer, const QString& fileName);
