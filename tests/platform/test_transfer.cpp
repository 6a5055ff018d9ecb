/*
 * Checks HttpTransfer and fetchWaiting against a LocalHttpServer whose routes send a body whole,
 * without a length, longer than announced, dropped halfway or not at all. A transfer is used in a
 * fixed order: start, then waitForHeaders, then nextPiece until it yields an empty piece. After
 * that, isComplete and failure tell a proper ending from a break. fetchWaiting covers the
 * single-call path, where an error status still counts as an answer and silence counts as a
 * failure.
 */
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include "platform/net/HttpFetch.h"
#include "platform/net/HttpTransfer.h"
#include "tests/support/LocalHttpServer.h"

using namespace std::chrono_literals;
using Behaviour = LocalHttpServer::Behaviour;

namespace {

// Passed wherever a stalled server is expected, so those tests end quickly.
constexpr auto kShortTimeout = 300ms;

// Every piece a transfer gives until its body ends.
QList<qsizetype> pieceSizes(HttpTransfer& transfer, QByteArray* body) {
    QList<qsizetype> sizes;
    QByteArray piece;
    // The empty piece that ends the loop is recorded too, so every expected list ends with 0.
    do {
        piece = transfer.nextPiece(1024);
        sizes.append(piece.size());
        *body += piece;
    } while (!piece.isEmpty());
    return sizes;
}

}  // namespace

class TestTransfer : public QObject {
    Q_OBJECT
private slots:
    void bodyComesInPiecesOfTheSizeAskedFor_data();
    void bodyComesInPiecesOfTheSizeAskedFor();
    void asksForTheBodyUnencodedWithItsHeaders();
    void errorStatusIsAnAnswer();
    void brokenTransfersFail_data();
    void brokenTransfersFail();
    void cancelEndsAWait();
    void fetchGivesUpOnASilentServer();
};

void TestTransfer::bodyComesInPiecesOfTheSizeAskedFor_data() {
    QTest::addColumn<int>("behaviour");
    QTest::addColumn<int>("sent");
    QTest::addColumn<QList<qsizetype>>("pieces");
    QTest::addColumn<int>("kept");
    // 2500 bytes in pieces of at most 1024 give 1024, 1024, then 2500 − 2048 = 452, then the empty
    // end piece.
    QTest::newRow("announced") << int(Behaviour::Whole) << 2500
                               << QList<qsizetype>{1024, 1024, 452, 0} << 2500;
    QTest::newRow("no length") << int(Behaviour::NoLength) << 2500
                               << QList<qsizetype>{1024, 1024, 452, 0} << 2500;
    // The server sends 2049 bytes but the body ends at 2048, so bytes past the announced length
    // are dropped.
    QTest::newRow("stops at the announced length")
        << int(Behaviour::LongerThanAnnounced) << 2049 << QList<qsizetype>{1024, 1024, 0} << 2048;
    // An empty body yields only the end piece.
    QTest::newRow("empty") << int(Behaviour::Whole) << 0 << QList<qsizetype>{0} << 0;
}

void TestTransfer::bodyComesInPiecesOfTheSizeAskedFor() {
    QFETCH(int, behaviour);
    QFETCH(int, sent);
    QFETCH(QList<qsizetype>, pieces);
    QFETCH(int, kept);
    QByteArray file(sent, '\0');
    // A repeating byte pattern, so shifted or lost bytes fail the comparison.
    for (int i = 0; i < sent; ++i) file[i] = char(i * 7);
    LocalHttpServer server;
    server.serve("/file", {200, file, Behaviour(behaviour)});

    HttpTransfer transfer(kShortTimeout);
    transfer.start(QUrl(server.baseUrl() + "/file"));
    QVERIFY2(transfer.waitForHeaders(), qPrintable(transfer.failure()));
    QCOMPARE(transfer.status(), 200);
    QByteArray body;
    QCOMPARE(pieceSizes(transfer, &body), pieces);
    QCOMPARE(body, file.left(kept));
    QVERIFY2(transfer.isComplete(), qPrintable(transfer.failure()));
}

void TestTransfer::asksForTheBodyUnencodedWithItsHeaders() {
    LocalHttpServer server;
    server.serve("/file", {200, "setup"});
    HttpTransfer transfer;
    // The extra header list is sent with the request, as the server's record below shows.
    transfer.start(QUrl(server.baseUrl() + "/file"), {{"Range", "bytes=0-"}});
    QVERIFY(transfer.waitForHeaders());
    QCOMPARE(transfer.contentLength(), std::optional<qint64>(5));
    QCOMPARE(transfer.header("Content-Length"), QByteArray("5"));
    QCOMPARE(server.requests().size(), 1);
    const LocalHttpServer::Request request = server.requests().first();
    QCOMPARE(request.path, QByteArray("/file"));
    // Header names are read lowercased from the server's record. Asking for identity encoding
    // keeps the body uncompressed, so its length matches the 5 bytes of "setup".
    QCOMPARE(request.headers.value("accept-encoding"), QByteArray("identity"));
    QCOMPARE(request.headers.value("range"), QByteArray("bytes=0-"));
}

void TestTransfer::errorStatusIsAnAnswer() {
    LocalHttpServer server;
    HttpTransfer transfer;
    // No route is served at /missing, so the server answers 404.
    transfer.start(QUrl(server.baseUrl() + "/missing"));
    QVERIFY(transfer.waitForHeaders());
    QCOMPARE(transfer.status(), 404);

    const HttpResponse response = fetchWaiting(QUrl(server.baseUrl() + "/missing"));
    // A 404 that comes with a body still counts as answered.
    QVERIFY(response.answered);
    QCOMPARE(response.status, 404);
    QCOMPARE(response.body, QByteArray("Not Found"));
}

void TestTransfer::brokenTransfersFail_data() {
    QTest::addColumn<int>("behaviour");
    QTest::addColumn<bool>("headersCome");
    // In the first row headers arrive and then the connection drops. In the second the wait for
    // headers runs out.
    QTest::newRow("dropped halfway") << int(Behaviour::DroppedHalfway) << true;
    QTest::newRow("never answers") << int(Behaviour::NeverAnswers) << false;
}

void TestTransfer::brokenTransfersFail() {
    QFETCH(int, behaviour);
    QFETCH(bool, headersCome);
    LocalHttpServer server;
    server.serve("/file", {200, QByteArray(4000, 'x'), Behaviour(behaviour)});
    HttpTransfer transfer(kShortTimeout);
    transfer.start(QUrl(server.baseUrl() + "/file"));
    QCOMPARE(transfer.waitForHeaders(), headersCome);
    QByteArray body;
    // Reads until the empty piece. The body must then be short of the 4000 bytes sent.
    pieceSizes(transfer, &body);
    QVERIFY(body.size() < 4000);
    QVERIFY(!transfer.isComplete());
    QVERIFY(!transfer.failure().isEmpty());
}

void TestTransfer::cancelEndsAWait() {
    LocalHttpServer server;
    server.serve("/file", {200, "setup", Behaviour::NeverAnswers});
    HttpTransfer transfer;
    transfer.start(QUrl(server.baseUrl() + "/file"));
    // The timer can fire only if waitForHeaders runs the event loop while it waits. No short
    // timeout is given, so only the cancel can end the wait well inside five seconds.
    QTimer::singleShot(50, &transfer, &HttpTransfer::cancel);
    QElapsedTimer waited;
    waited.start();
    QVERIFY(!transfer.waitForHeaders());
    QVERIFY(waited.elapsed() < 5000);
    QVERIFY(transfer.isCancelled());
    // After a cancel no more body comes, and the transfer is not complete.
    QVERIFY(transfer.nextPiece(1024).isEmpty());
    QVERIFY(!transfer.isComplete());
}

void TestTransfer::fetchGivesUpOnASilentServer() {
    LocalHttpServer server;
    server.serve("/version", {200, "2.1.5", Behaviour::NeverAnswers});
    // With the short timeout, fetchWaiting reports no answer and gives a failure text instead of a
    // status.
    const HttpResponse response = fetchWaiting(QUrl(server.baseUrl() + "/version"), kShortTimeout);
    QVERIFY(!response.answered);
    QVERIFY(response.failure.contains("did not answer"));
}

QTEST_MAIN(TestTransfer)
#include "test_transfer.moc"
