/*
 * Downloads a setup program into a QSaveFile and hashes it on the way. run creates the folder,
 * opens the temporary file, asks for the body from byte zero, accepts status 200 or 206, then
 * hands over to receiveBody. receiveBody pulls pieces, writes and hashes each one, reports
 * progress and serves the window's events at most every 15 ms. Any failure stores its reason and
 * discards the temporary file. cancel may be called from an event served inside run, and run then
 * returns false. Only keep, called later, gives the file its destination name.
 */
#include "updater/SetupDownload.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// A piece of fewer than two bytes ends the loop in receiveBody, so nextPiece is asked for up to
// 1024 bytes at a time.
constexpr qint64 kPieceBytes = 1024;
// Between pieces the window's events are served at least this often; serving them after every
// piece of a large download would cost more than the transfer.
constexpr qint64 kEventIntervalMs = 15;

}  // namespace

SetupDownload::SetupDownload(const QString& destination, std::chrono::milliseconds idleTimeout)
    : m_destination(destination), m_file(destination), m_transfer(idleTimeout) {
    // Without its temporary file the download would write over the old file directly.
    m_file.setDirectWriteFallback(false);
}

bool SetupDownload::fail(const QString& reason) {
    m_failure = reason;
    m_file.cancelWriting();
    return false;
}

bool SetupDownload::run(const QUrl& url, const Progress& progress) {
    // Lets the window repaint before folder creation and connecting, which may take time.
    QCoreApplication::processEvents();
    const QString folder = QFileInfo(m_destination).absolutePath();
    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("the folder \"%1\" cannot be created").arg(folder));
    if (!m_file.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("the file cannot be written in \"%1\" (%2)")
                        .arg(folder, m_file.errorString()));

    // The whole file, from its first byte.
    m_transfer.start(url, {{"Range", "bytes=0-"}});
    // A cancel leaves m_failure as it was, so the caller can tell a cancel from a failure with a
    // reason.
    if (!m_transfer.waitForHeaders()) return isCancelled() ? false : fail(m_transfer.failure());
    const int status = m_transfer.status();
    // 206 is also accepted because the Range header asks for bytes from 0, so a partial-content
    // answer still carries the whole file.
    if (status != 200 && status != 206)
        return fail(QStringLiteral("the server answered with status %1").arg(status));
    QCoreApplication::processEvents();
    return receiveBody(progress);
}

bool SetupDownload::receiveBody(const Progress& progress) {
    const std::optional<qint64> size = m_transfer.contentLength();
    qint64 received = 0;
    m_sinceEvents.start();
    QByteArray piece;
    do {
        piece = m_transfer.nextPiece(kPieceBytes);
        // Checked again right after nextPiece, before writing, because a cancel may already have
        // discarded the file.
        if (isCancelled()) return false;
        if (m_file.write(piece) != piece.size())
            return fail(
                QStringLiteral("the file cannot be written (%1)").arg(m_file.errorString()));
        m_hasher.add(piece);
        received += piece.size();
        progress(received, size);
        serveEventsNowAndThen();
        if (isCancelled()) return false;
    } while (piece.size() >= 2);  // a piece of one byte or none is the last

    // A short last piece ends the loop even when the transfer broke off, so completeness is
    // checked separately here.
    if (!m_transfer.isComplete()) return fail(incompleteReason(received));
    if (!m_file.flush())
        return fail(QStringLiteral("the file cannot be written (%1)").arg(m_file.errorString()));
    // The hash is taken only once the whole body is written, so hash() stays empty after any
    // failure.
    m_hash = m_hasher.finish();
    return true;
}

// Prefers the transfer's own failure text; otherwise it reports the counts, for example "after 512
// of 2048 bytes".
QString SetupDownload::incompleteReason(qint64 received) const {
    if (!m_transfer.failure().isEmpty()) return m_transfer.failure();
    const auto size = m_transfer.contentLength();
    if (size)
        return QStringLiteral("the connection ended after %1 of %2 bytes").arg(received).arg(*size);
    return QStringLiteral("the connection ended before the file was complete");
}

void SetupDownload::serveEventsNowAndThen() {
    if (m_sinceEvents.elapsed() < kEventIntervalMs) return;
    QCoreApplication::processEvents();
    m_sinceEvents.restart();
}

void SetupDownload::cancel() {
    m_transfer.cancel();
    m_file.cancelWriting();
}

bool SetupDownload::keep(QString* error) {
    // Sets owner read, write and execute, and group and other read and execute; commit runs only
    // if that succeeds.
    const bool kept = m_file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                            QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                            QFile::ExeOther) &&
                      m_file.commit();
    if (!kept && error) *error = m_file.errorString();
    return kept;
}
