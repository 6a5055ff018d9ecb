#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include <QByteArray>
#include <QElapsedTimer>
#include <QSaveFile>
#include <QString>
#include <QUrl>

#include "platform/net/HttpTransfer.h"
#include "updater/SetupHash.h"

// A setup program downloaded into a temporary file in its folder. It takes its name only when
// kept (after it is verified); cancelled, failed or dropped, it leaves nothing behind.
class SetupDownload {
public:
    // Called after every piece with the bytes received so far and the announced size.
    using Progress = std::function<void(qint64 received, std::optional<qint64> size)>;

    SetupDownload(const QString& destination, std::chrono::milliseconds idleTimeout);

    // Downloads url in pieces of at most 1024 bytes, serving the thread's events between them.
    // True when the whole body is in the temporary file; false on a failure (see failure()) or
    // when cancelled.
    bool run(const QUrl& url, const Progress& progress);
    // Stops a download under way; run returns false.
    void cancel();
    bool isCancelled() const { return m_transfer.isCancelled(); }
    QString failure() const { return m_failure; }

    // The BLAKE2b-512 hash of the bytes downloaded.
    QByteArray hash() const { return m_hash; }
    // Makes the downloaded file executable and gives it its name, replacing an older file.
    bool keep(QString* error);
    QString destination() const { return m_destination; }

private:
    bool fail(const QString& reason);
    bool receiveBody(const Progress& progress);
    QString incompleteReason(qint64 received) const;
    void serveEventsNowAndThen();

    QString m_destination;
    QSaveFile m_file;
    HttpTransfer m_transfer;
    SetupHash m_hasher;
    QByteArray m_hash;
    QString m_failure;
    QElapsedTimer m_sinceEvents;
};
