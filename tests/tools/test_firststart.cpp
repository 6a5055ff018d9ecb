/*
 * Tests prepareFirstStart, which makes a user's installation folder and seeds the registry store.
 * The folder holds links to the packaged programs plus writable folders, and the store is seeded
 * from the package defaults and an optional company file. init gives each test a fresh platform
 * root with a package layout inside it, and cleanup drops that root again, so every test starts
 * with no store and no folder. The tests cover a normal start, company values, an existing store
 * or folder, a faulty company file and four starts at once.
 */
#include <array>
#include <thread>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "common/SettingsKeys.h"
#include "platform/os/Paths.h"
#include "tests/support/TestPlatform.h"
#include "tools/FirstStart.h"

class TestFirstStart : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { m_platform.reset(); }
    void makesTheInstallationAndSeedsTheStore();
    void companyValuesComeOverTheDefaultsButNotOverTheInstallation();
    void anExistingStoreIsLeftAsItIs();
    void anExistingFolderKeepsWhatItHolds();
    void aFaultyFileLeavesNoStoreAndALaterStartSucceeds();
    void simultaneousFirstStartsAllSucceed();

private:
    QString folder() const { return m_platform->path("Tovira"); }

    std::unique_ptr<TestPlatform> m_platform;
    PackageLayout m_package;
};

void TestFirstStart::init() {
    m_platform = std::make_unique<TestPlatform>();
    QVERIFY(m_platform->isValid());
    // Going by the tests below, these are the programs folder, the help folder, the defaults file
    // from the package sources, a company file that exists only once a test writes it, and the
    // version recorded as Version Number.
    m_package = {m_platform->path("usr/lib/tovira"), m_platform->path("usr/share/tovira/help"),
                 fixturePath("../../package/defaults.reg"), m_platform->path("etc/company.reg"),
                 "7.1.4"};
}

void TestFirstStart::makesTheInstallationAndSeedsTheStore() {
    QString error;
    QVERIFY2(prepareFirstStart(m_package, &error), qPrintable(error));

    QCOMPARE(userInstallationFolder(), folder());
    for (const char* program : {"Oskaro.exe", "Updater.exe", "Velkin.exe"})
        QCOMPARE(QFileInfo(folder() + "/" + program).symLinkTarget(),
                 m_package.programsFolder + "/" + program);
    QVERIFY(!QFileInfo::exists(folder() + "/Tovira.exe"));
    for (const char* writable : {"Company Letterhead", "Setup", "Database"})
        QVERIFY2(QFileInfo(folder() + "/" + writable).isDir(), writable);

    QCOMPARE(readSetting(kProductKey, "Application Path"), folder() + "/");
    QCOMPARE(readSetting(kProductKey, "Help Path"), m_package.helpFolder + "/");
    QCOMPARE(readSetting(kProductKey, "Version Number"), QString("7.1.4"));
    QCOMPARE(readSetting(kProductKey, "Auto Check for Updates"), QString("False"));
    QCOMPARE(readSetting(kDatabaseKey, "Tovira Backup Path"), QString("None"));
    QCOMPARE(readSetting(kInvoiceParametersKey, "Company Logo"), QString("None"));
    // No working file with first-start in its name may remain anywhere under the platform root
    // once preparation returns.
    QCOMPARE(filesIn(m_platform->root()).filter("first-start"), QStringList());
}

void TestFirstStart::companyValuesComeOverTheDefaultsButNotOverTheInstallation() {
    QDir().mkpath(m_platform->path("etc"));
    writeFile(m_package.companyFile,
              "Windows Registry Editor Version 5.00\n\n"
              "[HKEY_LOCAL_MACHINE\\Software\\Brellin\\Tovira]\n"
              "\"Auto Check for Updates\"=\"True\"\n"
              "\"Application Path\"=\"/srv/elsewhere/\"\n\n"
              "[HKEY_LOCAL_MACHINE\\Software\\Brellin\\Tovira\\Database]\n"
              "\"Tovira Path\"=\"/srv/tovira/Tovira.mdb\"\n\n"
              "[HKEY_LOCAL_MACHINE\\Software\\Brellin\\Tovira\\Company Information]\n"
              "\"Company Name\"=\"Frère & Søn Heizung\"\n");
    QString error;
    QVERIFY2(prepareFirstStart(m_package, &error), qPrintable(error));

    // The company file overrides defaults (auto check becomes True) and adds values, but its
    // Application Path, /srv/elsewhere/, loses to the folder this start made.
    QCOMPARE(readSetting(kProductKey, "Auto Check for Updates"), QString("True"));
    QCOMPARE(readSetting(kDatabaseKey, "Tovira Path"), QString("/srv/tovira/Tovira.mdb"));
    QCOMPARE(readSetting(kCompanyInformationKey, "Company Name"), QString("Frère & Søn Heizung"));
    QCOMPARE(readSetting(kDatabaseKey, "Tovira Backup Path"), QString("None"));
    QCOMPARE(readSetting(kProductKey, "Application Path"), folder() + "/");
}

void TestFirstStart::anExistingStoreIsLeftAsItIs() {
    QVERIFY(writeSetting(kProductKey, "Application Path", "/srv/shared/Tovira/"));
    QString error;
    QVERIFY2(prepareFirstStart(m_package, &error), qPrintable(error));

    QCOMPARE(readSetting(kProductKey, "Application Path"), QString("/srv/shared/Tovira/"));
    // An empty Version Number shows the defaults were never seeded: a store that already exists is
    // left untouched, and no folder is made.
    QCOMPARE(readSetting(kProductKey, "Version Number"), QString());
    QVERIFY(!QFileInfo::exists(folder()));
}

void TestFirstStart::anExistingFolderKeepsWhatItHolds() {
    QDir().mkpath(folder() + "/Company Letterhead");
    writeFile(folder() + "/Oskaro.exe", "the user's own");
    writeFile(folder() + "/Company Letterhead/logo.gif", "GIF89a");
    // A link to a path that does not exist still counts as present and must stay as it is.
    QVERIFY(QFile::link("/nowhere/Velkin.exe", folder() + "/Velkin.exe"));
    QString error;
    QVERIFY2(prepareFirstStart(m_package, &error), qPrintable(error));

    QCOMPARE(fileBytes(folder() + "/Oskaro.exe"), QByteArray("the user's own"));
    QCOMPARE(fileBytes(folder() + "/Company Letterhead/logo.gif"), QByteArray("GIF89a"));
    QCOMPARE(QFileInfo(folder() + "/Velkin.exe").symLinkTarget(), QString("/nowhere/Velkin.exe"));
    // Only the missing entry, Updater.exe, is added as a new link.
    QCOMPARE(QFileInfo(folder() + "/Updater.exe").symLinkTarget(),
             m_package.programsFolder + "/Updater.exe");
    QCOMPARE(readSetting(kProductKey, "Application Path"), folder() + "/");
}

void TestFirstStart::aFaultyFileLeavesNoStoreAndALaterStartSucceeds() {
    QDir().mkpath(m_platform->path("etc"));
    writeFile(m_package.companyFile,
              "Windows Registry Editor Version 5.00\n\n"
              "[HKEY_LOCAL_MACHINE\\Software\\Brellin\\Tovira]\n"
              "\"Company Name\"=\"unclosed\n");
    QString error;
    QVERIFY(!prepareFirstStart(m_package, &error));
    QVERIFY2(error.contains(m_package.companyFile + ", line 4"), qPrintable(error));
    // No half-written store may remain, since a store that exists is left as it is and would stop
    // the later start from seeding.
    QVERIFY(!QFileInfo::exists(registryStorePath()));

    QFile::remove(m_package.companyFile);
    QVERIFY2(prepareFirstStart(m_package, &error), qPrintable(error));
    QCOMPARE(readSetting(kProductKey, "Version Number"), QString("7.1.4"));
}

void TestFirstStart::simultaneousFirstStartsAllSucceed() {
    std::array<bool, 4> prepared{};
    std::array<QString, 4> errors;
    std::vector<std::thread> starts;
    for (std::size_t i = 0; i < prepared.size(); ++i)
        starts.emplace_back([&, i] { prepared[i] = prepareFirstStart(m_package, &errors[i]); });
    for (std::thread& start : starts) start.join();

    for (std::size_t i = 0; i < prepared.size(); ++i) QVERIFY2(prepared[i], qPrintable(errors[i]));
    QCOMPARE(readSetting(kProductKey, "Application Path"), folder() + "/");
    // Racing starts must all succeed, end with one Application Path and leave no working files
    // behind.
    QCOMPARE(filesIn(m_platform->root()).filter("first-start"), QStringList());
}

QTEST_GUILESS_MAIN(TestFirstStart)
#include "test_firststart.moc"
