/*
 * Drives the updater window end to end against a local HTTP server through UpdaterFixture, and
 * checks the free functions that name setup programs and turn bytes received into a percentage. A
 * typical test publishes a version, opens the window, clicks Start Download, then inspects the
 * labels, the progress bar, the messages shown, the Setup folder and the server's request log.
 * Timers run on a manual clock, so the delay before the setup program starts is advanced by hand;
 * the setup program is a recording program whose record file proves it started.
 */
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "common/SettingsKeys.h"
#include "common/UpdateServer.h"
#include "tests/support/WindowProbe.h"
#include "tests/updater/UpdaterFixture.h"
#include "updater/SetupNames.h"

using Behaviour = LocalHttpServer::Behaviour;

namespace {

QString labelText(const QWidget* window, const char* name) {
    return control<QLabel>(window, name)->text();
}

}  // namespace

class TestUpdater : public QObject {
    Q_OBJECT
private slots:
    void setupProgramNames_data();
    void setupProgramNames();
    void progressPercents_data();
    void progressPercents();
    void opensShowingThePublishedVersion();
    void downloadsVerifiesAndStartsTheSetupProgram();
    void progressAfterEveryPiece_data();
    void progressAfterEveryPiece();
    void unknownSizeShowsNoPercentage();
    void failuresStartNothingAndLeaveNothing_data();
    void failuresStartNothingAndLeaveNothing();
    void noUpdateServerIsSaid();
    void secondClickStartsNoSecondTransfer();
    void cancelAsksFirst_data();
    void cancelAsksFirst();
};

void TestUpdater::setupProgramNames_data() {
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("name");
    // The expected names take the version's first, third and last characters: 2.1.4 gives 214,
    // 10.2.33 gives 1.3, and a lone 7 is both first and last, giving 77.
    QTest::newRow("2.1.4") << "2.1.4"
                           << "Tovira-214-Setup.exe";
    QTest::newRow("empty") << ""
                           << "Tovira--Setup.exe";
    QTest::newRow("one character") << "7"
                                   << "Tovira-77-Setup.exe";
    QTest::newRow("longer parts") << "10.2.33"
                                  << "Tovira-1.3-Setup.exe";
    // A version with a line end or with path characters is expected to give no name at all.
    QTest::newRow("line end") << "2.1.4\n"
                              << "";
    QTest::newRow("a folder") << "/./"
                              << "";
}

void TestUpdater::setupProgramNames() {
    QFETCH(QString, version);
    QFETCH(QString, name);
    QCOMPARE(setupFileName(version).value_or(QString()), name);
    // setupPath joins folder and name with /Setup/ exactly as given, even after a trailing
    // backslash.
    QCOMPARE(setupPath("C:\\Tovira\\", "Tovira-214-Setup.exe"),
             QString("C:\\Tovira\\/Setup/Tovira-214-Setup.exe"));
}

void TestUpdater::progressPercents_data() {
    QTest::addColumn<qint64>("received");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<int>("percent");
    // Values round half to even: 1024 of 2500 is 40.96 and gives 41, 1024 of 8192 is 12.5 and
    // gives 12, 3072 of 8192 is 37.5 and gives 38.
    QTest::newRow("first of 2500") << qint64(1024) << qint64(2500) << 41;
    QTest::newRow("second of 2500") << qint64(2048) << qint64(2500) << 82;
    QTest::newRow("all of 2500") << qint64(2500) << qint64(2500) << 100;
    QTest::newRow("12.5 to even") << qint64(1024) << qint64(8192) << 12;
    QTest::newRow("37.5 to even") << qint64(3072) << qint64(8192) << 38;
    // Zero of zero counts as complete instead of dividing by zero.
    QTest::newRow("empty body") << qint64(0) << qint64(0) << 100;
}

void TestUpdater::progressPercents() {
    QFETCH(qint64, received);
    QFETCH(qint64, size);
    QFETCH(int, percent);
    QCOMPARE(progressPercent(received, size), std::optional<int>(percent));
    // An unknown size gives no percentage for every row's received count.
    QCOMPARE(progressPercent(received, std::nullopt), std::nullopt);
}

void TestUpdater::opensShowingThePublishedVersion() {
    UpdaterFixture f;
    f.publish("2.1.4");
    Main* main = f.open();
    QCOMPARE(main->windowTitle(), QString("Brellin - Tovira Update Utility"));
    QVERIFY(main->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Each entry gives a control's name, text, geometry and font as verifyLayout compares them;
    // the progress bar has no text.
    verifyLayout(
        main,
        {{"Label3", "Upgrade Tovira to Version: 2.1.4", 0, 150, 6480, 300, "Verdana", 9.75, true},
         {"Label1", "Download Progress", 0, 960, 6480, 300, "Verdana", 9.75, true},
         {"ProgressBar1", {}, 255, 1275, 6015, 345},
         {"Label2", "", 0, 1710, 6480, 270, "Verdana", 9.75, true},
         {"cmdDownload", "Start Download", 255, 2265, 2955, 540, "Verdana", 9.75, true},
         {"cmdCancelSetup", "&Cancel Upgrade", 3300, 2265, 2955, 540, "Verdana", 9.75, true}});
    QVERIFY(control<QLabel>(main, "Label3")->isVisible());
    // Before a download only the version label shows.
    for (const char* hidden : {"Label1", "ProgressBar1", "Label2"})
        QVERIFY2(!control(main, hidden)->isVisible(), hidden);
    QVERIFY(f.messages.shown().isEmpty());
}

void TestUpdater::downloadsVerifiesAndStartsTheSetupProgram() {
    UpdaterFixture f;
    const QByteArray setup = f.publish("2.1.4");
    QVERIFY(QDir(f.installation + "Setup").removeRecursively());  // made when missing
    Main* main = f.open();
    f.startDownload();
    QVERIFY(f.messages.shown().isEmpty());
    QCOMPARE(labelText(main, "Label1"), QString("Download Complete"));
    QCOMPARE(labelText(main, "Label2"), QString("Starting Setup"));
    QVERIFY(!control(main, "ProgressBar1")->isVisible());
    QCOMPARE(control<QPushButton>(main, "cmdDownload")->text(), QString("Downloading..."));
    // The last request is the setup program, asked for from byte 0 onwards.
    QCOMPARE(f.server.requests().last().headers.value("range"), QByteArray("bytes=0-"));

    // A version published meanwhile changes nothing: what starts is what was verified.
    f.server.serve("/Download/Tovira-CurrentVersion.txt", {200, "9.9.9"});
    // The setup program starts only after 3000 ms on the manual clock: 2999 is not enough, one
    // more millisecond starts it.
    f.timers.advance(2999);
    QVERIFY(!QFile::exists(f.startRecord));
    f.timers.advance(1);
    // QTRY_VERIFY waits, because the started process writes its record on its own time.
    QTRY_VERIFY(QFile::exists(f.startRecord));
    const QString started = f.installation + "Setup/Tovira-214-Setup.exe";
    // Only the verified file is in Setup, named from the version published at download, not the
    // 9.9.9 served meanwhile.
    QCOMPARE(f.setupFolder(), QStringList{"Tovira-214-Setup.exe"});
    QCOMPARE(fileBytes(started), setup);
    QVERIFY(QFileInfo(started).isExecutable());
    // Starting the setup program ends the updater.
    QVERIFY(f.ended);
}

void TestUpdater::progressAfterEveryPiece_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<QList<int>>("values");
    // The values fit 1024-byte pieces: 2500 bytes arrive as 1024, 2048 and 2500, giving 41, 82 and
    // 100.
    QTest::newRow("2500 bytes") << 2500 << QList<int>{41, 82, 100};
    // Eight pieces give eighths rounded half to even: 12.5 to 12, 37.5 to 38, 62.5 to 62, 87.5 to
    // 88.
    QTest::newRow("8192 bytes") << 8192 << QList<int>{12, 25, 38, 50, 62, 75, 88, 100};
    // 1024 of 1025 already rounds to 100, and the final 100 is no change, so valueChanged reports
    // 100 once.
    QTest::newRow("last piece of one byte") << 1025 << QList<int>{100};
}

void TestUpdater::progressAfterEveryPiece() {
    QFETCH(int, size);
    QFETCH(QList<int>, values);
    UpdaterFixture f;
    const QByteArray setup(size, 's');
    f.publish("2.1.4", setup, f.sign("Tovira-214-Setup.exe", setup));
    Main* main = f.open();
    QList<int> seen;
    // Records every value the bar takes during the download, including the reset to 0 that is
    // removed below.
    connect(control<QProgressBar>(main, "ProgressBar1"), &QProgressBar::valueChanged, main,
            [&](int value) { seen.append(value); });
    f.startDownload();
    QVERIFY(f.messages.shown().isEmpty());
    seen.removeAll(0);  // the bar set back as the download starts
    QCOMPARE(seen, values);
    QCOMPARE(f.server.requests().size(), 3);  // version, signature, setup program: no piece twice
    QCOMPARE(labelText(main, "Label2"), QString("Starting Setup"));
}

void TestUpdater::unknownSizeShowsNoPercentage() {
    UpdaterFixture f;
    const QByteArray setup = f.publish("2.1.4");
    // Serves the same setup bytes again, now without a length, so the total size is unknown.
    f.server.serve("/Download/Tovira-214-Setup.exe", {200, setup, Behaviour::NoLength});
    Main* main = f.open();
    QProgressBar* bar = control<QProgressBar>(main, "ProgressBar1");
    f.startDownload();
    QVERIFY(f.messages.shown().isEmpty());
    QCOMPARE(bar->maximum(), 0);  // a busy bar, never a percentage
    QCOMPARE(labelText(main, "Label2"), QString("Starting Setup"));
    // An unknown size does not hold back the start: after 3000 ms the setup program starts with
    // all its bytes.
    f.timers.advance(3000);
    QTRY_VERIFY(QFile::exists(f.startRecord));
    QCOMPARE(fileBytes(f.installation + "Setup/Tovira-214-Setup.exe"), setup);
}

void TestUpdater::failuresStartNothingAndLeaveNothing_data() {
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("behaviour");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("reason");
    // Each row changes only the setup program's path or its signature's path; everything else
    // stays as publish served it.
    const QByteArray setup = "/Download/Tovira-214-Setup.exe";
    QTest::newRow("404") << setup << 404 << int(Behaviour::Whole) << "Download Failed"
                         << "the server answered with status 404";
    QTest::newRow("500") << setup << 500 << int(Behaviour::Whole) << "Download Failed"
                         << "the server answered with status 500";
    // A dropped transfer expects no particular reason; an empty reason is contained in any text.
    QTest::newRow("dropped") << setup << 200 << int(Behaviour::DroppedHalfway) << "Download Failed"
                             << "";
    QTest::newRow("never answers")
        << setup << 200 << int(Behaviour::NeverAnswers) << "Download Failed"
        << "the server sent nothing";
    // A missing signature fails verification rather than download, so the title differs.
    QTest::newRow("no signature") << setup + ".minisig" << 404 << int(Behaviour::Whole)
                                  << "Update Not Verified"
                                  << "status 404";
    QTest::newRow("signature of another file")
        << setup + ".minisig" << 200 << int(Behaviour::Whole) << "Update Not Verified"
        << "does not match the downloaded file";
}

void TestUpdater::failuresStartNothingAndLeaveNothing() {
    QFETCH(QByteArray, path);
    QFETCH(int, status);
    QFETCH(int, behaviour);
    QFETCH(QString, title);
    QFETCH(QString, reason);
    UpdaterFixture f;
    const QByteArray setup = f.publish("2.1.4");
    // For the signature path the body signs other bytes; for the setup path it is the published
    // setup with 3000 extra bytes. Rows with a status other than 200 send the text Error instead.
    const QByteArray body = path.endsWith(".minisig")
                                ? f.sign("Tovira-214-Setup.exe", setup + "tampered")
                                : setup + QByteArray(3000, 'x');
    f.server.serve(path, {status, status == 200 ? body : "Error", Behaviour(behaviour)});
    Main* main = f.open();
    f.startDownload();

    QCOMPARE(f.messages.shown().size(), 1);
    QCOMPARE(f.messages.last().title, title);
    QVERIFY2(f.messages.last().text.contains(reason), qPrintable(f.messages.last().text));
    QVERIFY(f.messages.last().text.contains("Tovira-214-Setup.exe"));
    // No failure leaves anything in the Setup folder, not even part of a file.
    QCOMPARE(f.setupFolder(), QStringList());
    QCOMPARE(control<QPushButton>(main, "cmdDownload")->text(), QString("Start Download"));
    QVERIFY(!control(main, "ProgressBar1")->isVisible());
    // Advancing far past the 3000 ms start delay shows no setup program was scheduled.
    f.timers.advance(10000);
    QVERIFY(!QFile::exists(f.startRecord));
    QVERIFY(!f.ended);
}

void TestUpdater::noUpdateServerIsSaid() {
    UpdaterFixture f;
    // Clears the server setting after the fixture wrote it and before the window reads it on open.
    setSetting(kProductKey, kUpdateServerSetting, "");
    Main* main = f.open();
    QCOMPARE(labelText(main, "Label3"), QString("Upgrade Tovira to Version: "));
    f.startDownload();
    QCOMPARE(f.messages.shown().size(), 1);
    QVERIFY(f.messages.last().text.contains("No update server is configured"));
    QCOMPARE(control<QPushButton>(main, "cmdDownload")->text(), QString("Start Download"));
    // With no server configured, no request reaches the server.
    QVERIFY(f.server.requests().isEmpty());
}

void TestUpdater::secondClickStartsNoSecondTransfer() {
    UpdaterFixture f;
    const QByteArray setup(4096, 's');
    f.publish("2.1.4", setup, f.sign("Tovira-214-Setup.exe", setup));
    Main* main = f.open();
    // Clicked again while the pieces come in.
    connect(control<QProgressBar>(main, "ProgressBar1"), &QProgressBar::valueChanged, main,
            [&](int value) {
                // The second click comes from inside the progress signal, halfway through the
                // 4096-byte download.
                if (value == 50) f.startDownload();
            });
    f.startDownload();
    QVERIFY(f.messages.shown().isEmpty());
    // Still three requests: the second click starts no new fetch.
    QCOMPARE(f.server.requests().size(), 3);
    QCOMPARE(labelText(main, "Label2"), QString("Starting Setup"));
}

void TestUpdater::cancelAsksFirst_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("No") << int(MessageAnswer::No);
    QTest::newRow("Yes") << int(MessageAnswer::Yes);
}

void TestUpdater::cancelAsksFirst() {
    QFETCH(int, answer);
    // Yes cancels; No lets the download run on.
    const bool cancelled = MessageAnswer(answer) == MessageAnswer::Yes;
    UpdaterFixture f;
    const QByteArray setup(4096, 's');
    f.publish("2.1.4", setup, f.sign("Tovira-214-Setup.exe", setup));
    Main* main = f.open();
    // The answer is queued before the download, so the question asked mid-download gets it.
    f.messages.queueAnswer(MessageAnswer(answer));
    connect(control<QProgressBar>(main, "ProgressBar1"), &QProgressBar::valueChanged, main,
            [main](int value) {
                // Cancel is clicked while the transfer is running, at 50 percent.
                if (value == 50) control<QPushButton>(main, "cmdCancelSetup")->click();
            });
    f.startDownload();
    // Runs deferred deletes so a cancelled window is gone before window() is checked.
    processDeferredDeletes();

    QCOMPARE(f.messages.shown().size(), 1);
    const Message asked = f.messages.last();
    QCOMPARE(asked.title, QString("Abort Upgrade"));
    QCOMPARE(asked.text, QString("Are you sure you want to cancel setup?"));
    QCOMPARE(asked.icon, MessageIcon::Question);
    QCOMPARE(asked.buttons, MessageButtons::YesNo);
    QCOMPARE(f.ended, cancelled);
    // The window is destroyed only when cancelling was confirmed.
    QCOMPARE(f.window() == nullptr, cancelled);
    if (cancelled) {
        // A cancelled download leaves nothing in Setup.
        QCOMPARE(f.setupFolder(), QStringList());
    } else {
        QCOMPARE(labelText(f.window(), "Label2"), QString("Starting Setup"));
        // After No the download completes, and the 3000 ms delay then places the setup program.
        f.timers.advance(3000);
        QCOMPARE(f.setupFolder(), QStringList{"Tovira-214-Setup.exe"});
    }
}

QTEST_MAIN(TestUpdater)
#include "test_updater.moc"
