#pragma once

#include <chrono>

#include <QByteArray>
#include <QString>
#include <QUrl>

// How long a fetch or a transfer may wait for the server before it gives up.
inline constexpr std::chrono::milliseconds kNetworkTimeout{10000};

// The outcome of one HTTP GET: the server's answer with its status and body, or why none came.
struct HttpResponse {
    bool answered = false;  // a whole response came, whatever its status
    int status = 0;
    QByteArray body;
    QString failure;  // why no whole response came
};

// Fetches url with GET, waiting at most timeout for the whole response, never from a cache.
// While it waits the thread serves its timers and painting but no user input, so a window stays
// drawn and takes no clicks.
HttpResponse fetchWaiting(const QUrl& url, std::chrono::milliseconds timeout = kNetworkTimeout);

// Whether url is one the fetch and the transfer take: http or https with a host.
bool isWebUrl(const QUrl& url);
