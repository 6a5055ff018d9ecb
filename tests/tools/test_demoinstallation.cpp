/*
 * Checks createDemoInstallation, which builds a self-contained installation in a folder from the
 * built programs. The tests cover the files and folders it lays out, the registry values it seeds
 * under the folder's own platform root, the lookup tables it fills, its refusal of a second run,
 * each program starting on it, and the signed newer update it publishes. Every test makes its own
 * scratch folder, so no test depends on another.
 */
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTest>

#include "common/SettingsKeys.h"
#include "common/UpdateServer.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestPlatform.h"
#include "tools/DemoInstallation.h"

class TestDemoInstallation : public QObject {
    Q_OBJECT
private slots:
    void laysOutAnInstallationWithItsOwnMachine();
    void refusesAFolderThatHoldsOne();
    void programsStartOnIt_data();
    void programsStartOnIt();
    void publishesASignedUpdate();

private:
    // Drops the last character of the path built for an empty program name, which leaves the
    // folder holding the built programs.
    QString binFolder() const { return builtProgramPath("").chopped(1); }
};

void TestDemoInstallation::laysOutAnInstallationWithItsOwnMachine() {
    TestPlatform scratch;
    const QString folder = scratch.path("demo");
    QString error;
    QVERIFY2(createDemoInstallation(folder, binFolder(), &error), qPrintable(error));

    const QString installation = folder + "/Tovira/";
    for (const char* file :
         {"Oskaro.exe", "Updater.exe", "Velkin.exe", "Tovira.exe", "Database/Tovira.mdb",
          "Help/Tovira-Help.chm/Invoice Setup.htm", "Help/Tovira-Help.chm/Letterhead Setup.htm",
          "Help/Tovira-Help.chm/Billing Setup.htm", "Help/Tovira-Help.chm/Database Setup.htm"})
        QVERIFY2(QFile::exists(installation + file), file);
    QVERIFY(QDir(installation + "Company Letterhead").exists());
    QVERIFY(QDir(installation + "Setup").exists());
    // The help viewer goes into the demo platform's Windows folder, beside the installation rather
    // than inside it.
    QVERIFY(QFile::exists(folder + "/platform/Windows/hh.exe"));

    // The settings no program writes are seeded in the installation's own registry.
    qputenv("TOVIRA_PLATFORM_ROOT", QFile::encodeName(folder + "/platform"));
    QCOMPARE(readSetting(kProductKey, "Application Path"), installation);
    QCOMPARE(readSetting(kProductKey, "Help Path"), installation + "Help/");
    QCOMPARE(readSetting(kDatabaseKey, "Tovira Path"), installation + "Database/Tovira.mdb");
    QCOMPARE(readSetting(kDatabaseKey, "Tovira Backup Path"), QString("None"));
    QVERIFY(!readSetting(kCompanyInformationKey, "Company Name").isEmpty());

    // Each lookup table must hold at least one row; when the query returns nothing, count.value(0)
    // is an empty string and toInt() gives 0, so the check fails.
    for (const char* table :
         {"WarrantyTypeTBL", "RequestedServiceTBL", "ManufacturerTBL", "RefrigerantTypeTBL"}) {
        const QStringList count = queryTexts(installation + "Database/Tovira.mdb",
                                             QString("SELECT count(*) FROM %1").arg(table));
        QVERIFY2(count.value(0).toInt() > 0, table);
    }
}

void TestDemoInstallation::refusesAFolderThatHoldsOne() {
    TestPlatform scratch;
    const QString folder = scratch.path("demo");
    QString error;
    QVERIFY(createDemoInstallation(folder, binFolder(), &error));
    // The second call, on the folder the first call filled, must fail and explain why through
    // error.
    QVERIFY(!createDemoInstallation(folder, binFolder(), &error));
    QVERIFY(error.contains("already holds an installation"));
}

void TestDemoInstallation::programsStartOnIt_data() {
    QTest::addColumn<QString>("program");
    QTest::newRow("Oskaro") << "Oskaro.exe";
    QTest::newRow("Velkin") << "Velkin.exe";
    QTest::newRow("Updater") << "Updater.exe";
    QTest::newRow("Tovira") << "Tovira.exe";
}

// Each program starts on the demo machine and keeps running until it is closed.
void TestDemoInstallation::programsStartOnIt() {
    QFETCH(QString, program);
    TestPlatform scratch;
    const QString folder = scratch.path("demo");
    QString error;
    QVERIFY2(createDemoInstallation(folder, binFolder(), &error), qPrintable(error));

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TOVIRA_PLATFORM_ROOT", folder + "/platform");
    // The offscreen platform lets the programs open their windows without a display.
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(environment);
    process.start(folder + "/Tovira/" + program, {});
    QVERIFY(process.waitForStarted());
    // A program still running after 1.5 seconds counts as started; if it exits earlier, the check
    // fails and shows what it wrote to standard error.
    QVERIFY2(!process.waitForFinished(1500), qPrintable(process.readAllStandardError()));
    // Kill the child and wait for it, so it is gone before the scratch folder is removed.
    process.kill();
    process.waitForFinished();
}

// The web folder holds a newer version and its setup program, signed with the key the demo's
// registry names; the web server's configuration serves it where the registry says.
void TestDemoInstallation::publishesASignedUpdate() {
    TestPlatform scratch;
    const QString folder = scratch.path("demo");
    QString error;
    QVERIFY2(createDemoInstallation(folder, binFolder(), &error), qPrintable(error));

    qputenv("TOVIRA_PLATFORM_ROOT", QFile::encodeName(folder + "/platform"));
    const QString server = readSetting(kProductKey, kUpdateServerSetting);
    QCOMPARE(server, QString("http://127.0.0.1:%1").arg(kDemoUpdatePort));
    const QString publicKey = readSetting(kProductKey, kUpdatePublicKeySetting);
    const QString download = folder + "/web/Download/";
    // QString's > compares text, not numbers, so the published version text must sort after the
    // installed one.
    QVERIFY(fileText(download + "Tovira-CurrentVersion.txt") >
            readSetting(kProductKey, "Version Number"));
    QVERIFY(QFileInfo(download + "Tovira-330-Setup.exe").isExecutable());
    QVERIFY(fileText(folder + "/web-server/nginx.conf")
                .contains(QString("listen 127.0.0.1:%1;").arg(kDemoUpdatePort)));

    QProcess minisign;
    // The signature tool checks the setup program against the public key from the demo's registry;
    // exit code 0 and the file name in its output show the file was signed with the matching key.
    minisign.start("minisign", {"-V", "-P", publicKey, "-m", download + "Tovira-330-Setup.exe"});
    QVERIFY(minisign.waitForFinished());
    QCOMPARE(minisign.exitCode(), 0);
    QVERIFY(minisign.readAllStandardOutput().contains("file:Tovira-330-Setup.exe"));
    // No secret key is left anywhere in the demo.
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) QVERIFY2(!files.next().endsWith(".key"), qPrintable(files.filePath()));
}

QTEST_GUILESS_MAIN(TestDemoInstallation)
#include "test_demoinstallation.moc"
