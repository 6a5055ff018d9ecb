/*
 * Builds update addresses from the "Update Server" setting: serverBase checks and completes the
 * setting, and addressOnServer appends the fixed path that each public function picks.
 */
#include "common/UpdateServer.h"

#include <QUrl>

#include "common/SettingsKeys.h"

namespace {

// The server's base address; invalid when the setting names no http or https server.
QUrl serverBase(const QString& updateServer) {
    const QString text = updateServer.trimmed();
    if (text.isEmpty()) return {};
    QUrl base(text.contains("://") ? text : "https://" + text, QUrl::StrictMode);
    const bool web = base.scheme() == "http" || base.scheme() == "https";
    if (!base.isValid() || !web || base.host().isEmpty() || base.hasQuery() || base.hasFragment())
        return {};
    return base;
}

QString addressOnServer(const QString& updateServer, const QString& relativePath) {
    QUrl address = serverBase(updateServer);
    // An unusable setting yields an empty QUrl, and so the empty text.
    if (address.isEmpty()) return {};
    QString path = address.path();
    while (path.endsWith('/')) path.chop(1);
    address.setPath(path + relativePath);
    return address.toString();
}

}  // namespace

QString configuredUpdateServer() { return readSetting(kProductKey, kUpdateServerSetting); }

QString versionFileUrl(const QString& updateServer) {
    return addressOnServer(updateServer, "/Download/Tovira-CurrentVersion.txt");
}

QString setupDownloadUrl(const QString& updateServer, const QString& fileName) {
    return addressOnServer(updateServer, "/Download/" + fileName);
}
