#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include "platform/net/HttpFetch.h"

class QNetworkAccessManager;
class QNetworkReply;

// A streamed HTTP GET, taken in pieces as it arrives. While it waits for the server it serves the
// thread's events, user input included, so a window can show progress and be cancelled; it gives
// up when nothing arrives for the idle time-out. The body is asked for unencoded, so its length
// is the announced one, and it never runs past that length.
class HttpTransfer : public QObject {
    Q_OBJECT
public:
    using Header = std::pair<QByteArray, QByteArray>;

    explicit HttpTransfer(std::chrono::milliseconds idleTimeout = kNetworkTimeout);
    ~HttpTransfer() override;

    // Starts the request and returns at once.
    void start(const QUrl& url, const QList<Header>& headers = {});
    // Waits until the response headers are in. False when no response came (see failure()).
    bool waitForHeaders();

    int status() const;
    // A response header by name; empty when the response has none.
    QByteArray header(const QByteArray& name) const;
    // The announced "Content-Length"; none when the response announces none.
    std::optional<qint64> contentLength() const;

    // The next piece of the body: waits until maxBytes are in or the body has ended, then takes at
    // most maxBytes. Empty at the end of the body, after a failure and after cancel().
    QByteArray nextPiece(qint64 maxBytes);
    // Whether the whole body arrived: the transfer ended without a failure, with as many bytes as
    // it announced.
    bool isComplete() const;
    // Why the transfer failed; empty while it has not.
    QString failure() const { return m_failure; }

    // Stops the transfer; a wait under way returns.
    void cancel();
    bool isCancelled() const { return m_cancelled; }

private:
    bool isFinished() const;
    // Serves events until done() holds, the transfer ended, or the idle time-out ran out.
    void waitUntil(const std::function<bool()>& done);
    void fail(const QString& reason);
    qint64 bytesLeftToDeliver() const;

    std::chrono::milliseconds m_idleTimeout;
    std::unique_ptr<QNetworkAccessManager> m_manager;
    std::unique_ptr<QNetworkReply> m_reply;
    QElapsedTimer m_sinceArrival;
    qint64 m_delivered = 0;
    QString m_failure;
    bool m_cancelled = false;
};
