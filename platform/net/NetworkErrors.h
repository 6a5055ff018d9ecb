#pragma once

#include <QNetworkReply>

// Whether the reply ended without a whole response: the connection, a proxy, a time-out or a
// response the protocol cannot read. An error status (404, 500 ...) is an answer, not this.
inline bool isTransportError(const QNetworkReply& reply) {
    const QNetworkReply::NetworkError error = reply.error();
    const bool connectionOrProxy =
        error > QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
    const bool protocol =
        error >= QNetworkReply::ProtocolUnknownError && error <= QNetworkReply::ProtocolFailure;
    return connectionOrProxy || protocol;
}
