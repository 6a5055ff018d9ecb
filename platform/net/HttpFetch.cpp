/*
 * Performs one blocking HTTP GET for callers that want a finished answer rather than a stream.
 * fetchWaiting checks the address with isWebUrl, starts the request, and runs a local event loop
 * until the reply finishes or a single-shot timer aborts it. The result is one HttpResponse that
 * carries either the status and body or a failure text.
 */
#include "platform/net/HttpFetch.h"

#include <memory>

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include "platform/net/NetworkErrors.h"

bool isWebUrl(const QUrl& url) {
    return url.isValid() && (url.scheme() == "http" || url.scheme() == "https") &&
           !url.host().isEmpty();
}

HttpResponse fetchWaiting(const QUrl& url, std::chrono::milliseconds timeout) {
    HttpResponse response;
    if (!isWebUrl(url)) {
        response.failure = QStringLiteral("\"%1\" is not a web address").arg(url.toString());
        return response;
    }
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    const std::unique_ptr<QNetworkReply> reply(manager.get(request));

    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    bool timedOut = false;
    // Aborting makes the reply emit finished, which quits the loop; timedOut tells this abort
    // apart from a network error.
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(timeout);
    // Skipping exec for a reply that has already finished avoids waiting for a finished signal
    // that will not come again.
    if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (timedOut) {
        response.failure = QStringLiteral("the server did not answer within %1 seconds")
                               .arg(double(timeout.count()) / 1000.0);
    } else if (!status.isValid() || isTransportError(*reply)) {
        response.failure = reply->errorString();
    } else {
        response.answered = true;
        response.status = status.toInt();
        response.body = reply->readAll();
    }
    return response;
}
