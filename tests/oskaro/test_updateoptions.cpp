/*
 * Tests the Update Options window against a local HTTP server that serves the maker's version
 * file, checking what the window shows, what it writes to the settings and what it starts.
 * UpdateOptionsFixture writes the installed version, the auto-check setting and the server address
 * before the window exists, so each test builds the fixture, publishes a version and only then
 * opens the window. With auto-check on, the version is fetched while the window opens. With it
 * off, nothing is fetched until cmdUpdate is clicked. When a newer version is found, the same
 * button starts Updater.exe from the Application Path and ends Oskaro, or shows a message if the
 * program cannot start.
 */
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "common/SettingsKeys.h"
#include "common/UpdateServer.h"
#include "oskaro/UpdateOptions.h"
#include "tests/oskaro/OskaroFixture.h"
#include "tests/support/LocalHttpServer.h"

namespace {

// Caption of cmdUpdate once a newer version has been found; the ampersand marks the keyboard
// mnemonic, so the comparisons include it.
constexpr char kUpdateMode[] = "Get Latest &Update Now";
// Caption of cmdUpdate while no newer version is known, including right after opening with the
// check off.
constexpr char kCheckMode[] = "&Check for Update Now";
constexpr char kDesignLabel2[] = "Latest Available Version:";

// Oskaro with the maker's web server on 127.0.0.1 publishing a version.
struct UpdateOptionsFixture : OskaroFixture {
    // Each fixture owns its own server, so requests() counts only the fetches made by one test.
    LocalHttpServer server;

    // An empty autoCheck leaves the setting unwritten, which lets opensWithTheCheckOff cover a
    // missing value; the server setting always points at this fixture's server.
    UpdateOptionsFixture(const QString& installed, const QString& autoCheck) {
        setSetting(kProductKey, "Version Number", installed);
        if (!autoCheck.isEmpty()) setSetting(kProductKey, "Auto Check for Updates", autoCheck);
        setSetting(kProductKey, kUpdateServerSetting, server.baseUrl());
    }
    void publish(const QByteArray& version) {
        // Always answers with status 200; checkButtonChecks calls serve directly when it needs
        // another status.
        server.serve("/Download/Tovira-CurrentVersion.txt", {200, version});
    }
    UpdateOptions* open() {
        // The window is looked up again by name after show, so tests get the instance the program
        // keeps rather than a separate one.
        program.windows.show<UpdateOptions>(UpdateOptions::kWindowName, program);
        return window<UpdateOptions>(UpdateOptions::kWindowName);
    }
    QString autoCheckSetting() const { return readSetting(kProductKey, "Auto Check for Updates"); }
};

// Reads the "text" property rather than calling a class method, so one helper serves both QLabel
// and QPushButton controls.
QString text(const QWidget* window, const char* name) {
    return control(window, name)->property("text").toString();
}

}  // namespace

class TestUpdateOptions : public QObject {
    Q_OBJECT
private slots:
    void opensWithTheCheckOff();
    void opensWithTheCheckOn_data();
    void opensWithTheCheckOn();
    void checkButtonChecks_data();
    void checkButtonChecks();
    void optionButtonsWriteTheSettingOnly();
    void updateButtonStartsUpdaterAndEndsOskaro();
    void updaterThatCannotStartIsReported();
};

void TestUpdateOptions::opensWithTheCheckOff() {
    UpdateOptionsFixture f("2.1.4", {});  // no value: off, and written as "False"
    f.publish("2.1.5");
    UpdateOptions* window = f.open();
    QCOMPARE(window->windowTitle(), QString("Update Options"));
    // Pins every control's name, caption and font together with the layout numbers that
    // verifyLayout checks; Label2 starts empty, and cmdUpdate starts in check mode.
    verifyLayout(window, {{"Label1", "Tovira Current Version: 2.1.4", 0, 180, 5490, 240, "Verdana",
                           8.25, true},
                          {"Frame1", "Automatically Check for Updates at Startup", 420, 660, 4710,
                           1140, "Verdana", 8.25},
                          {"Option1", "Disabled", 330, 330, 1410, 300, "Verdana", 8.25},
                          {"Option2", "Enabled", 330, 675, 1410, 300, "Verdana", 8.25},
                          {"Label2", "", 0, 1980, 5490, 240, "Verdana", 8.25, true},
                          {"cmdUpdate", kCheckMode, 240, 2520, 2415, 360, "Verdana", 8.25},
                          {"cmdOK", "&OK", 2880, 2520, 2415, 360, "Verdana", 8.25}});
    QVERIFY(control<QRadioButton>(window, "Option1")->isChecked());
    QVERIFY(!control<QRadioButton>(window, "Option2")->isChecked());
    QCOMPARE(f.autoCheckSetting(), QString("False"));
    // No request is made when the check is off, even though a newer version is published.
    QVERIFY(f.server.requests().isEmpty());  // nothing fetched until asked
}

void TestUpdateOptions::opensWithTheCheckOn_data() {
    QTest::addColumn<QString>("installed");
    QTest::addColumn<QByteArray>("published");  // empty: the server is not reached
    QTest::addColumn<QString>("label2");
    QTest::addColumn<QString>("mode");
    QTest::newRow("newer") << "2.1.4" << QByteArray("2.1.5") << "Newer Version: 2.1.5 Available"
                           << kUpdateMode;
    QTest::newRow("same") << "2.1.4" << QByteArray("2.1.4")
                          << "Latest Version 2.1.4 Already Installed" << kCheckMode;
    // The fetched body is used as is, line end included, so "2.1.4\r\n" differs from the installed
    // "2.1.4" and appears inside the label text.
    QTest::newRow("line end") << "2.1.4" << QByteArray("2.1.4\r\n")
                              << "Newer Version: 2.1.4\r\n Available" << kUpdateMode;
    // The label is expected to keep its design text while the button still switches to update
    // mode.
    QTest::newRow("1.10.0 is smaller")
        << "1.9.0" << QByteArray("1.10.0") << kDesignLabel2 << kUpdateMode;
    QTest::newRow("unreachable") << "2.1.4" << QByteArray() << kDesignLabel2 << kUpdateMode;
    // With no installed version and no server, the version slot in the message is empty, which
    // leaves the double space, and the button stays in check mode.
    QTest::newRow("nothing installed, unreachable")
        << "" << QByteArray() << "Latest Version  Already Installed" << kCheckMode;
}

void TestUpdateOptions::opensWithTheCheckOn() {
    QFETCH(QString, installed);
    QFETCH(QByteArray, published);
    QFETCH(QString, label2);
    QFETCH(QString, mode);
    // The setting is given in lower case, yet it reads back as "True", so opening the window
    // rewrites it in its own spelling.
    UpdateOptionsFixture f(installed, "true");
    // An empty published value points the setting at port 1 on the loopback address, so the fetch
    // fails.
    if (published.isEmpty())
        setSetting(kProductKey, kUpdateServerSetting, "http://127.0.0.1:1");
    else
        f.publish(published);
    UpdateOptions* window = f.open();
    QVERIFY(control<QRadioButton>(window, "Option2")->isChecked());
    QVERIFY(!control<QRadioButton>(window, "Option1")->isChecked());
    QCOMPARE(f.autoCheckSetting(), QString("True"));
    QCOMPARE(text(window, "Label2"), label2);
    QCOMPARE(text(window, "cmdUpdate"), mode);
    // A failed or odd fetch shows no message box in any row.
    QVERIFY(f.messages.shown().isEmpty());
}

void TestUpdateOptions::checkButtonChecks_data() {
    QTest::addColumn<QByteArray>("published");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("label2");
    QTest::addColumn<QString>("mode");
    QTest::newRow("newer") << QByteArray("2.1.5") << 200 << "Newer Version: 2.1.5 Available"
                           << kUpdateMode;
    QTest::newRow("same") << QByteArray("2.1.4") << 200 << "Latest Version 2.1.4 Already Installed"
                          << kCheckMode;
    QTest::newRow("smaller") << QByteArray("2.1.3") << 200 << "" << kCheckMode;
    // An error page is compared like any other text.
    QTest::newRow("error page") << QByteArray("<html>Server Error</html>") << 500
                                << "Newer Version: <html>Server Error</html> Available"
                                << kUpdateMode;
}

void TestUpdateOptions::checkButtonChecks() {
    QFETCH(QByteArray, published);
    QFETCH(int, status);
    QFETCH(QString, label2);
    QFETCH(QString, mode);
    // Auto-check is off, so the click is the only thing that can fetch, and exactly one request is
    // expected.
    UpdateOptionsFixture f("2.1.4", "False");
    f.server.serve("/Download/Tovira-CurrentVersion.txt", {status, published});
    UpdateOptions* window = f.open();
    control<QPushButton>(window, "cmdUpdate")->click();
    QCOMPARE(text(window, "Label2"), label2);
    QCOMPARE(text(window, "cmdUpdate"), mode);
    // Plain text format keeps a served HTML error page from being rendered as markup in the label.
    QCOMPARE(control<QLabel>(window, "Label2")->textFormat(), Qt::PlainText);
    QCOMPARE(f.server.requests().size(), 1);
}

void TestUpdateOptions::optionButtonsWriteTheSettingOnly() {
    UpdateOptionsFixture f("2.1.4", "False");
    f.publish("2.1.5");
    UpdateOptions* window = f.open();
    // Clicking an option only rewrites the setting; it must neither fetch nor touch Label2 or the
    // button caption.
    control<QRadioButton>(window, "Option2")->click();
    QCOMPARE(f.autoCheckSetting(), QString("True"));
    QVERIFY(!control<QRadioButton>(window, "Option1")->isChecked());
    control<QRadioButton>(window, "Option1")->click();
    QCOMPARE(f.autoCheckSetting(), QString("False"));
    QCOMPARE(text(window, "Label2"), QString());
    QCOMPARE(text(window, "cmdUpdate"), QString(kCheckMode));
    QVERIFY(f.server.requests().isEmpty());
}

// A recording program named Updater.exe is placed in the Application Path folder; it writes its
// arguments to the record file when started.
void TestUpdateOptions::updateButtonStartsUpdaterAndEndsOskaro() {
    UpdateOptionsFixture f("2.1.4", "True");
    f.publish("2.1.5");
    const QString folder = f.platform.path("Tovira") + "/";
    QVERIFY(QDir().mkpath(folder));
    const QString record = f.platform.path("updater-started");
    QVERIFY(makeRecordingProgram(folder + "Updater.exe", record));
    setSetting(kProductKey, "Application Path", folder);
    // The switchboard is opened first so the test can see that ending Oskaro also unloads it.
    f.program.showSetupSwitchboard();
    UpdateOptions* window = f.open();
    control<QPushButton>(window, "cmdUpdate")->click();
    // Lets windows scheduled for deletion go before the checks run.
    processDeferredDeletes();
    // The updater runs as a separate process, so the test polls until its record file appears.
    QTRY_VERIFY(QFile::exists(record));
    QCOMPARE(fileText(record), QString());  // no arguments
    QVERIFY(f.ended);
    QVERIFY(!f.program.windows.isLoaded("SetupSwitchboard"));
    QVERIFY(f.messages.shown().isEmpty());
}

void TestUpdateOptions::updaterThatCannotStartIsReported() {
    UpdateOptionsFixture f("2.1.4", "True");
    f.publish("2.1.5");
    // The Application Path names a folder that does not exist, so starting the updater fails.
    setSetting(kProductKey, "Application Path", f.platform.path("Nowhere") + "/");
    UpdateOptions* window = f.open();
    control<QPushButton>(window, "cmdUpdate")->click();
    processDeferredDeletes();
    QCOMPARE(f.messages.shown().size(), 1);
    QCOMPARE(f.messages.last().title, QString("Unable to Start Program"));
    QVERIFY(f.messages.last().text.contains("Updater.exe"));
    QVERIFY(!f.ended);
    // After the failure the same window is still loaded, and Oskaro has not ended.
    QCOMPARE(f.window<UpdateOptions>(UpdateOptions::kWindowName), window);
}

QTEST_MAIN(TestUpdateOptions)
#include "test_updateoptions.moc"
