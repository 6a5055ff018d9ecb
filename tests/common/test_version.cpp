/*
 * Tests update-check helpers. compareVersionTexts orders a published and an installed version as
 * plain texts. versionFileUrl and setupDownloadUrl turn the server setting into download
 * addresses. HttpGetText fetches a body from a LocalHttpServer. Every test but the last is
 * data-driven, and the last checks that getting no answer gives an empty text.
 */
#include <QTest>

#include "common/HttpGetText.h"
#include "common/UpdateServer.h"
#include "common/VersionOrder.h"
#include "tests/support/LocalHttpServer.h"

class TestVersion : public QObject {
    Q_OBJECT
private slots:
    void publishedAndInstalledCompareAsPlainTexts_data();
    void publishedAndInstalledCompareAsPlainTexts();
    void updateServerAddresses_data();
    void updateServerAddresses();
    void httpGetTextReturnsTheBodyAsReceived_data();
    void httpGetTextReturnsTheBodyAsReceived();
    void httpGetTextIsEmptyWithoutAnAnswer();
};

// The order column gives the expected sign: 1 when published is greater, 0 when equal, -1 when
// less.
void TestVersion::publishedAndInstalledCompareAsPlainTexts_data() {
    QTest::addColumn<QString>("published");
    QTest::addColumn<QString>("installed");
    QTest::addColumn<int>("order");
    QTest::newRow("newer") << "2.1.5"
                           << "2.1.4" << 1;
    QTest::newRow("same") << "2.1.4"
                          << "2.1.4" << 0;
    QTest::newRow("line end makes it longer") << "2.1.4\r\n"
                                              << "2.1.4" << 1;
    // The comparison goes by characters, not numbers: "1.10.0" is below "1.9.0" because its third
    // character '1' comes before '9'.
    QTest::newRow("no numeric reading") << "1.10.0"
                                        << "1.9.0" << -1;
    // An empty text is below any other, so a failed fetch never counts as newer.
    QTest::newRow("failed fetch") << ""
                                  << "2.1.4" << -1;
    QTest::newRow("both empty") << ""
                                << "" << 0;
    QTest::newRow("no installed version") << "2.1.4"
                                          << "" << 1;
    // 'a' is above 'B' because lower-case letters sort after capitals.
    QTest::newRow("letter case counts") << "2.1.4a"
                                        << "2.1.4B" << 1;
}

void TestVersion::publishedAndInstalledCompareAsPlainTexts() {
    QFETCH(QString, published);
    QFETCH(QString, installed);
    QFETCH(int, order);
    // Maps the int column onto std::strong_ordering, which compareVersionTexts returns.
    const std::strong_ordering expected = order > 0    ? std::strong_ordering::greater
                                          : order == 0 ? std::strong_ordering::equal
                                                       : std::strong_ordering::less;
    QVERIFY(compareVersionTexts(published, installed) == expected);
}

// The setting is the server base. An http base is kept, a bare host gets https, and a base path
// stays in front of "/Download/". An empty setting, or any scheme but http and https, gives empty
// addresses for both files.
void TestVersion::updateServerAddresses_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("versionFile");
    QTest::addColumn<QString>("setup");
    QTest::newRow("http said") << "http://127.0.0.1:8080"
                               << "http://127.0.0.1:8080/Download/Tovira-CurrentVersion.txt"
                               << "http://127.0.0.1:8080/Download/Tovira-214-Setup.exe";
    QTest::newRow("no scheme means https")
        << "updates.example.com"
        << "https://updates.example.com/Download/Tovira-CurrentVersion.txt"
        << "https://updates.example.com/Download/Tovira-214-Setup.exe";
    QTest::newRow("base with a folder")
        << "https://example.com/tovira/"
        << "https://example.com/tovira/Download/Tovira-CurrentVersion.txt"
        << "https://example.com/tovira/Download/Tovira-214-Setup.exe";
    QTest::newRow("not set") << ""
                             << ""
                             << "";
    QTest::newRow("another scheme") << "ftp://example.com"
                                    << ""
                                    << "";
    QTest::newRow("a local file") << "file:///etc"
                                  << ""
                                  << "";
}

// The setup address is built from the same base as the version file, with the given file name
// appended.
void TestVersion::updateServerAddresses() {
    QFETCH(QString, setting);
    QFETCH(QString, versionFile);
    QFETCH(QString, setup);
    QCOMPARE(versionFileUrl(setting), versionFile);
    QCOMPARE(setupDownloadUrl(setting, "Tovira-214-Setup.exe"), setup);
}

// Each row serves a body with a status and a server behaviour. The text must be the body exactly,
// untrimmed, even for a 500 error page, for a 5000-byte body longer than one read, and without a
// length. A connection dropped halfway gives an empty text rather than the part received.
void TestVersion::httpGetTextReturnsTheBodyAsReceived_data() {
    using Behaviour = LocalHttpServer::Behaviour;
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    // The behaviour is carried as an int in the column and cast back in the test.
    QTest::addColumn<int>("behaviour");
    QTest::addColumn<QString>("text");
    QTest::newRow("version") << 200 << QByteArray("2.1.5") << int(Behaviour::Whole) << "2.1.5";
    QTest::newRow("never trimmed")
        << 200 << QByteArray(" 2.1.5\r\n") << int(Behaviour::Whole) << " 2.1.5\r\n";
    const QByteArray longBody = QByteArray("0123456789").repeated(500);
    QTest::newRow("longer than one read")
        << 200 << longBody << int(Behaviour::Whole) << QString::fromLatin1(longBody);
    QTest::newRow("error page is a body")
        << 500 << QByteArray("Server Error") << int(Behaviour::Whole) << "Server Error";
    QTest::newRow("no length") << 200 << QByteArray("2.1.5") << int(Behaviour::NoLength) << "2.1.5";
    QTest::newRow("dropped") << 200 << QByteArray("2.1.5-and-more")
                             << int(Behaviour::DroppedHalfway) << "";
}

void TestVersion::httpGetTextReturnsTheBodyAsReceived() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(int, behaviour);
    QFETCH(QString, text);
    // A new server for each row serves only the version file path that versionFileUrl builds from
    // its base.
    LocalHttpServer server;
    server.serve("/Download/Tovira-CurrentVersion.txt",
                 {status, body, LocalHttpServer::Behaviour(behaviour)});
    QCOMPARE(HttpGetText(versionFileUrl(server.baseUrl())), text);
}

// The server is destroyed at the end of the block, which leaves nothing listening at its address.
// That address, an empty setting and a text that is not a web address must all give an empty text.
void TestVersion::httpGetTextIsEmptyWithoutAnAnswer() {
    QString closedServer;
    {
        LocalHttpServer gone;
        closedServer = gone.baseUrl();
    }
    QCOMPARE(HttpGetText(versionFileUrl(closedServer)), QString());
    QCOMPARE(HttpGetText(versionFileUrl("")), QString());
    QCOMPARE(HttpGetText("not a web address"), QString());
}

// QTEST_MAIN supplies main, which creates the application object and then runs the test.
QTEST_MAIN(TestVersion)
#include "test_version.moc"
