/*
 * Returns an answered fetch's body as local 8-bit text, and the empty text otherwise.
 */
#include "common/HttpGetText.h"

#include "platform/net/HttpFetch.h"

QString HttpGetText(const QString& url) {
    const HttpResponse response = fetchWaiting(QUrl(url));
    return response.answered ? QString::fromLocal8Bit(response.body) : QString();
}
