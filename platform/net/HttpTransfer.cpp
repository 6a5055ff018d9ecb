/*
 * Streams the body of one HTTP GET in caller-sized pieces while keeping the thread's events
 * running. start() issues the request and restarts m_sinceArrival whenever headers, data or the
 * end arrive. waitForHeaders() and nextPiece() both block through waitUntil(), which serves events
 * until their condition holds and fails the transfer once nothing has arrived for the idle
 * time-out. m_delivered counts the bytes handed out, so pieces never run past the announced
 * length. fail() and cancel() both abort the reply, so any wait returns.
 */
#include "platform/net/HttpTransfer.h"

#include <limits>

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include "platform/net/NetworkErrors.h"

namespace {

// The reply holds at most this much unread, so a slow reader keeps the server waiting instead of
// filling the memory.
constexpr qint64 kReadBuffer = qint64(1) << 20;

}  // namespace

HttpTransfer::HttpTransfer(std::chrono::milliseconds idleTimeout)
    : m_idleTimeout(idleTimeout), m_manager(std::make_unique<QNetworkAccessManager>()) {}

// Aborting before destruction stops the network work; m_reply is declared after m_manager, so it
// is destroyed first, while its manager still exists.
HttpTransfer::~HttpTransfer() {
    if (m_reply) m_reply->abort();
}

void HttpTransfer::start(const QUrl& url, const QList<Header>& headers) {
    // A refused address makes no reply, so m_reply stays null: isFinished() is true, status() is 0
    // and nextPiece() gives nothing.
    if (!isWebUrl(url)) {
        fail(QStringLiteral("\"%1\" is not a web address").arg(url.toString()));
        return;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    // Compressed, the body would come without its length.
    request.setRawHeader("Accept-Encoding", "identity");
    for (const Header& header : headers) request.setRawHeader(header.first, header.second);
    m_reply.reset(m_manager->get(request));
    m_reply->setReadBufferSize(kReadBuffer);
    const auto arrived = [this] { m_sinceArrival.restart(); };
    connect(m_reply.get(), &QNetworkReply::metaDataChanged, this, arrived);
    connect(m_reply.get(), &QNetworkReply::readyRead, this, arrived);
    connect(m_reply.get(), &QNetworkReply::finished, this, arrived);
    // The idle clock starts with the request, so a server that never answers is timed from here.
    m_sinceArrival.start();
}

bool HttpTransfer::isFinished() const { return !m_reply || m_reply->isFinished(); }

void HttpTransfer::waitUntil(const std::function<bool()>& done) {
    QTimer wake;
    wake.setSingleShot(true);
    // Each pass waits at most until the idle deadline, because the single-shot wake timer makes
    // processEvents return even when no network event comes. With a 10 s time-out and 3 s since
    // the last arrival, for example, the timer is set to 7 s.
    while (!done() && !isFinished() && !m_cancelled) {
        const qint64 idle = m_sinceArrival.elapsed();
        if (idle >= m_idleTimeout.count()) {
            fail(QStringLiteral("the server sent nothing for %1 seconds")
                     .arg(double(m_idleTimeout.count()) / 1000.0));
            return;
        }
        wake.start(int(m_idleTimeout.count() - idle));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

bool HttpTransfer::waitForHeaders() {
    // A status of 0 means the headers are not in yet.
    waitUntil([this] { return status() != 0; });
    if (!m_failure.isEmpty() || m_cancelled) return false;
    // The reply ended, for example on a connection error, without any status, so its error text
    // becomes the failure.
    if (status() == 0) {
        fail(m_reply ? m_reply->errorString() : QStringLiteral("no request was made"));
        return false;
    }
    return true;
}

int HttpTransfer::status() const {
    return m_reply ? m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
}

QByteArray HttpTransfer::header(const QByteArray& name) const {
    return m_reply ? m_reply->rawHeader(name) : QByteArray();
}

std::optional<qint64> HttpTransfer::contentLength() const {
    if (!m_reply) return std::nullopt;
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if (!length.isValid()) return std::nullopt;
    return length.toLongLong();
}

qint64 HttpTransfer::bytesLeftToDeliver() const {
    const auto length = contentLength();
    // With no announced length there is no cap and maxBytes decides. With one, for example 1000
    // announced and 800 delivered, at most 200 bytes are asked for.
    return length ? qMax<qint64>(0, *length - m_delivered) : std::numeric_limits<qint64>::max();
}

QByteArray HttpTransfer::nextPiece(qint64 maxBytes) {
    if (!m_reply || !m_failure.isEmpty() || m_cancelled) return {};
    const qint64 wanted = qMin(maxBytes, bytesLeftToDeliver());
    // The wait also ends when the reply finishes, so a body shorter than wanted is read as far as
    // it goes.
    waitUntil([&] { return m_reply->bytesAvailable() >= wanted; });
    if (!m_failure.isEmpty() || m_cancelled) return {};
    const QByteArray piece = m_reply->read(wanted);
    m_delivered += piece.size();
    // An empty piece from a reply that ended with a transport error means the body was cut off. A
    // normal end gives an empty piece and no failure.
    if (piece.isEmpty() && isFinished() && isTransportError(*m_reply)) fail(m_reply->errorString());
    return piece;
}

bool HttpTransfer::isComplete() const {
    if (!m_reply || !m_failure.isEmpty() || m_cancelled || isTransportError(*m_reply)) return false;
    // With its length announced, the body is whole once that many bytes came; without, once the
    // server has ended it.
    const auto length = contentLength();
    return length ? m_delivered == *length : isFinished();
}

// The flag is set first so that waitUntil stops on its next check, whenever the abort's signals
// arrive.
void HttpTransfer::cancel() {
    m_cancelled = true;
    if (m_reply) m_reply->abort();
}

// Only the latest reason is kept. Aborting ends the reply, so isFinished() turns true and any wait
// stops.
void HttpTransfer::fail(const QString& reason) {
    m_failure = reason;
    if (m_reply) m_reply->abort();
}
