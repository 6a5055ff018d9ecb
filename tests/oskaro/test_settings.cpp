/*
 * Tests that LoadSettings copies registry values into an AppSettings and that SettingsSnapshot
 * writes them out as an ini file. Each test starts by building a TestPlatform. The unseeded tests
 * expect that platform to hold no settings, because they read back nothing. Seeded tests write
 * kSettings with writeSetting, load them, and then compare either fields or snapshot bytes with
 * fixture files. The snapshot tests also steer the file's folder through the WinDir environment
 * variable. They check that a failed write gives a reason and that the file already on disk is
 * left byte for byte as it was.
 */
#include <algorithm>
#include <vector>

#include <QDir>
#include <QFile>
#include <QTest>

#include "common/SettingsKeys.h"
#include "oskaro/AppSettings.h"
#include "oskaro/SettingsSnapshot.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestPlatform.h"

namespace {

// One registry value to seed: the key, the value name under that key, and the text stored there.
struct Seed {
    const char* key;
    const char* name;
    const char* value;
};

// The registry that tests/fixtures/snapshot/settings.ini was written from.
const Seed kSettings[] = {
    {kProductKey, "Application Path", "C:\\Tovira\\"},
    {kProductKey, "Version Number", "3.2.1"},
    {kProductKey, "Auto Check for Updates", "True"},
    {kProductKey, "Help Path", "C:\\Tovira\\Help\\"},
    {kDatabaseKey, "Tovira Path", "C:\\Tovira\\Database\\Tovira.mdb"},
    {kDatabaseKey, "Tovira Backup Path", ""},
    {kDatabaseKey, "USA-Cities Path", "C:\\Tovira\\Database\\USA-Cities.mdb"},
    {kCompanyInformationKey, "Company Name", "Reg Heating Co"},
    {kCompanyInformationKey, "Company Address", "12 Main St"},
    {kCompanyInformationKey, "Company City", "Springfield"},
    {kCompanyInformationKey, "Company State", "IL"},
    {kCompanyInformationKey, "Company Zip Code", "62701"},
    {kCompanyInformationKey, "Company Phone", "217-555-0100"},
    {kCompanyInformationKey, "Company Fax", "217-555-0101"},
    {kCompanyInformationKey, "Company Website", "www.reg.example"},
    {kInvoiceParametersKey, "Company Logo", "None"},
    {kInvoiceParametersKey, "Company Name", "Frost & Flame Heating"},
    {kInvoiceParametersKey, "Company Name Font", "Arial"},
    {kInvoiceParametersKey, "Company Name Font Size", "20"},
    {kInvoiceParametersKey, "Company Name Font Style", "Bold"},
    {kInvoiceParametersKey, "Company Name Font Color", "255"},
    {kInvoiceParametersKey, "Company Address", " 12 Main St, Springfield "},
    {kInvoiceParametersKey, "Company Address Font", "Verdana"},
    {kInvoiceParametersKey, "Company Address Font Size", "10"},
    {kInvoiceParametersKey, "Company Address Font Style", "Regular"},
    {kInvoiceParametersKey, "Company Address Font Color", "0"},
    {kInvoiceParametersKey, "Company Phone", "Tel. 217-555-0100"},
    {kInvoiceParametersKey, "Company Phone Font", "Arial"},
    {kInvoiceParametersKey, "Company Phone Font Size", "10.5"},
    {kInvoiceParametersKey, "Company Phone Font Style", "Italic"},
    {kInvoiceParametersKey, "Company Phone Font Color", "16711680"},
    {kInvoiceParametersKey, "Company Website", "www.frost-flame.example"},
    {kInvoiceParametersKey, "Company Website Font", "Arial"},
    {kInvoiceParametersKey, "Company Website Font Size", "10"},
    {kInvoiceParametersKey, "Company Website Font Style", "Bold Italic"},
    {kInvoiceParametersKey, "Company Website Font Color", "0"},
    {kInvoiceParametersKey, "Service Call", "$65.00"},
    {kInvoiceParametersKey, "Service Call - After Hours", "$95.00"},
    {kInvoiceParametersKey, "Labor Rate", "$72.50"},
    {kInvoiceParametersKey, "Overtime Labor Rate", "$108.75"},
    {kInvoiceParametersKey, "Refrigerant Recovery Charge", "$25.00"},
    {kInvoiceParametersKey, "Sales Tax Rate", "6.25%"},
};

// Writes every seed in table order and returns false at the first write that fails, so callers can
// wrap it in QVERIFY; seeds written before that failure stay in place.
bool seedSettings() {
    for (const Seed& seed : kSettings)
        if (!writeSetting(seed.key, seed.name, seed.value)) return false;
    return true;
}

}  // namespace

class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void loadWithoutProductKeyLeavesEverythingEmpty();
    void loadReadsEveryValue();
    void autoCheckConversion_data();
    void autoCheckConversion();
    void snapshotOfEmptySettings();
    void snapshotWritersDiffer_data();
    void snapshotWritersDiffer();
    void snapshotReplacesTheFileAndLivesInTheWindowsFolder();
    void snapshotThatCannotBeWrittenSaysWhy();
    void snapshotOnAFullDiskKeepsTheOldFileWhole();
};

// The fields are set to "old" first, so the test proves that loading without a product key clears
// values already present rather than merely leaving them untouched.
void TestSettings::loadWithoutProductKeyLeavesEverythingEmpty() {
    TestPlatform platform;
    AppSettings settings;
    settings.applicationPath = "old";
    settings.autoCheckForUpdates = true;
    settings.rate(Rate::SalesTaxRate) = "old";
    LoadSettings(settings);
    QCOMPARE(settings.applicationPath, QString());
    // The updater command is built from the application path: an empty path leaves just
    // "Updater.exe", while the seeded "C:\\Tovira\\" gives "C:\\Tovira\\Updater.exe" in
    // loadReadsEveryValue.
    QCOMPARE(settings.updaterCommand, QString("Updater.exe"));
    QCOMPARE(settings.autoCheckForUpdates, false);
    QCOMPARE(settings.rate(Rate::SalesTaxRate), QString());
    QCOMPARE(settings.headerItem(HeaderLine::CompanyWebsite).fontColor, QString());
}

void TestSettings::loadReadsEveryValue() {
    TestPlatform platform;
    QVERIFY(seedSettings());
    AppSettings settings;
    LoadSettings(settings);
    QCOMPARE(settings.autoCheckForUpdates, true);
    QCOMPARE(settings.updaterCommand, QString("C:\\Tovira\\Updater.exe"));

    // Each field holds the value of its own key and name, none of a neighbour.
    struct Field {
        // A reference into settings, not a copy, so each entry reads the value as loaded; settings
        // must outlive the fields vector.
        const QString& value;
        const char* key;
        QString name;
    };
    std::vector<Field> fields = {
        {settings.versionNumber, kProductKey, "Version Number"},
        {settings.applicationPath, kProductKey, "Application Path"},
        {settings.toviraPath, kDatabaseKey, "Tovira Path"},
        {settings.toviraBackupPath, kDatabaseKey, "Tovira Backup Path"},
        {settings.usaCitiesPath, kDatabaseKey, "USA-Cities Path"},
        {settings.helpPath, kProductKey, "Help Path"},
        {settings.companyName, kCompanyInformationKey, "Company Name"},
        {settings.companyAddress, kCompanyInformationKey, "Company Address"},
        {settings.companyCity, kCompanyInformationKey, "Company City"},
        {settings.companyState, kCompanyInformationKey, "Company State"},
        {settings.companyZipCode, kCompanyInformationKey, "Company Zip Code"},
        {settings.companyPhone, kCompanyInformationKey, "Company Phone"},
        {settings.companyFax, kCompanyInformationKey, "Company Fax"},
        {settings.companyWebsite, kCompanyInformationKey, "Company Website"},
        {settings.companyLogo, kInvoiceParametersKey, "Company Logo"},
    };
    // Each header line adds five fields, named by the line's name plus a suffix; for example
    // "Company Phone" plus " Font Size" must hold the seeded "10.5".
    for (HeaderLine line : kHeaderLines) {
        const InvoiceHeaderItem& item = settings.headerItem(line);
        const QString name = headerLineName(line);
        fields.push_back({item.text, kInvoiceParametersKey, name});
        fields.push_back({item.font, kInvoiceParametersKey, name + " Font"});
        fields.push_back({item.fontSize, kInvoiceParametersKey, name + " Font Size"});
        fields.push_back({item.fontStyle, kInvoiceParametersKey, name + " Font Style"});
        fields.push_back({item.fontColor, kInvoiceParametersKey, name + " Font Color"});
    }
    // Rates are looked up by rateName, so each rate must have a seed under the Invoice Parameters
    // key with exactly that name.
    for (Rate rate : kRates)
        fields.push_back({settings.rate(rate), kInvoiceParametersKey, rateName(rate)});
    // The table has 42 seeds, so 41 fields must be listed; "Auto Check for Updates" loads into a
    // bool, not a QString, and is checked separately. A miscount means a field was left out or
    // listed twice.
    QCOMPARE(fields.size(), std::size(kSettings) - 1);  // all but "Auto Check for Updates"
    for (const Field& field : fields) {
        // The match needs both key and name, because "Company Name", "Company Address", "Company
        // Phone" and "Company Website" each appear under two keys; matching by name alone would
        // pair header fields with Company Information values.
        const auto seed = std::find_if(
            std::begin(kSettings), std::end(kSettings),
            [&](const Seed& s) { return QString(s.key) == field.key && field.name == s.name; });
        // The failure message names the field that has no seed, so a misspelled name shows up
        // directly.
        QVERIFY2(seed != std::end(kSettings), qPrintable(field.name));
        QCOMPARE(field.value, QString(seed->value));
    }
}

// These rows show the conversion rule: "True" in any case, "1" and "-1" read as true; "FALSE",
// "0", empty, other text and a missing value read as false.
void TestSettings::autoCheckConversion_data() {
    QTest::addColumn<QString>("stored");  // "<none>" for no value
    QTest::addColumn<bool>("expected");
    QTest::newRow("no value") << "<none>" << false;
    QTest::newRow("True") << "True" << true;
    QTest::newRow("true") << "true" << true;
    QTest::newRow("FALSE") << "FALSE" << false;
    QTest::newRow("one") << "1" << true;
    QTest::newRow("minus one") << "-1" << true;
    QTest::newRow("zero") << "0" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("other text") << "Yes" << false;
}

void TestSettings::autoCheckConversion() {
    QFETCH(QString, stored);
    QFETCH(bool, expected);
    TestPlatform platform;
    if (stored != "<none>") QVERIFY(writeSetting(kProductKey, "Auto Check for Updates", stored));
    AppSettings settings;
    LoadSettings(settings);
    QCOMPARE(settings.autoCheckForUpdates, expected);
}

void TestSettings::snapshotOfEmptySettings() {
    TestPlatform platform;
    AppSettings settings;
    LoadSettings(settings);
    // With nothing in the registry, the snapshot text must match the empty fixture exactly.
    QCOMPARE(SettingsSnapshot(settings).contents(), fileBytes(fixturePath("snapshot/empty.ini")));
}

// Each row names which saving window to imitate and the fixture its file must equal.
void TestSettings::snapshotWritersDiffer_data() {
    QTest::addColumn<QString>("writer");
    QTest::addColumn<QString>("fixture");
    QTest::newRow("rates") << "rates"
                           << "snapshot/settings.ini";
    QTest::newRow("header") << "header"
                            << "snapshot/invoice-setup.ini";
    QTest::newRow("database") << "database"
                              << "snapshot/database-setup.ini";
}

// Each saving window takes a few value lines from its own boxes; given the same registry, the
// files differ only there.
void TestSettings::snapshotWritersDiffer() {
    QFETCH(QString, writer);
    QFETCH(QString, fixture);
    TestPlatform platform;
    QVERIFY(seedSettings());
    AppSettings settings;
    LoadSettings(settings);
    SettingsSnapshot snapshot(settings);
    // The rates writer sets every rate back from the loaded settings, which must reproduce the
    // fixture that the seeds were written from.
    if (writer == "rates") {
        for (Rate rate : kRates) snapshot.setRate(rate, settings.rate(rate));
    } else if (writer == "header") {
        // The header writer copies the header's name and website into the company registry entries
        // as well.
        snapshot.setValue(SettingsSnapshot::CompanyRegName,
                          settings.headerItem(HeaderLine::CompanyName).text);
        snapshot.setValue(SettingsSnapshot::CompanyRegWebsite,
                          settings.headerItem(HeaderLine::CompanyWebsite).text);
        for (HeaderLine line : kHeaderLines) {
            InvoiceHeaderItem item = settings.headerItem(line);
            // The colour text goes through toLongLong, which yields 0 for text that is not a
            // number, and then colorNumberText formats that number for the file.
            item.fontColor = SettingsSnapshot::colorNumberText(item.fontColor.toLongLong());
            snapshot.setHeaderItem(line, item);
        }
    } else {
        // The database writer only changes the backup path, which is seeded empty, to "None".
        snapshot.setValue(SettingsSnapshot::BackupDatabasePath, "None");
    }
    // A nullptr error argument means the failure cause is not wanted; only the result is checked
    // here.
    QVERIFY(snapshot.write(nullptr));
    // The written file is compared at filePath, not through contents(), so this checks what
    // actually reached the disk.
    QCOMPARE(fileBytes(SettingsSnapshot::filePath()), fileBytes(fixturePath(fixture)));
}

void TestSettings::snapshotReplacesTheFileAndLivesInTheWindowsFolder() {
    TestPlatform platform;
    // With the environment as the test starts, the path falls inside the platform's
    // Windows/System32 folder.
    QCOMPARE(SettingsSnapshot::filePath(), platform.path("Windows/System32/Tovira.ini"));
    QVERIFY(seedSettings());
    AppSettings settings;
    LoadSettings(settings);
    QVERIFY(SettingsSnapshot(settings).write(nullptr));
    // A second write with empty settings must replace the whole file rather than merge into it, so
    // the result equals empty.ini.
    QVERIFY(SettingsSnapshot(AppSettings{}).write(nullptr));
    QCOMPARE(fileBytes(SettingsSnapshot::filePath()), fileBytes(fixturePath("snapshot/empty.ini")));

    const QString winDir = platform.path("WINDOWS");
    // The System32 folder is created before WinDir points at it, so only the path choice is being
    // tested here.
    QVERIFY(QDir().mkpath(winDir + "/System32"));
    qputenv("WinDir", winDir.toLocal8Bit());
    QCOMPARE(SettingsSnapshot::filePath(), winDir + "/System32/Tovira.ini");
    // WinDir is cleared so that later tests see the default path again.
    qunsetenv("WinDir");
}

void TestSettings::snapshotThatCannotBeWrittenSaysWhy() {
    TestPlatform platform;
    // A Windows folder whose System32 is a file: nothing can be created inside it.
    const QString winDir = platform.path("Blocked");
    QVERIFY(QDir().mkpath(winDir));
    QFile blocker(winDir + "/System32");
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv("WinDir", winDir.toLocal8Bit());
    QString error;
    // The write must fail and also fill in a non-empty reason.
    QVERIFY(!SettingsSnapshot(AppSettings{}).write(&error));
    QVERIFY(!error.isEmpty());
    qunsetenv("WinDir");
}

void TestSettings::snapshotOnAFullDiskKeepsTheOldFileWhole() {
    TestPlatform platform;
    // This first, empty snapshot is the old file that the failing write must not damage.
    QVERIFY(SettingsSnapshot(AppSettings{}).write(nullptr));
    const QByteArray old = fileBytes(SettingsSnapshot::filePath());
    QVERIFY(seedSettings());
    AppSettings settings;
    LoadSettings(settings);

    // The write runs under a file size limit equal to the old file's size, so the seeded snapshot,
    // which holds more text, cannot fit. The lambda returns 0 only if the write failed with an
    // error mentioning "File too large", and 1 for any other outcome.
    const int failedWithCause = runWithFileSizeLimit(old.size(), [&] {
        QString error;
        return !SettingsSnapshot(settings).write(&error) && error.contains("File too large") ? 0
                                                                                             : 1;
    });
    QCOMPARE(failedWithCause, 0);
    // The old file is unchanged byte for byte.
    QCOMPARE(fileBytes(SettingsSnapshot::filePath()), old);
    // The folder holds only Tovira.ini afterwards, so no partial or side file is left behind.
    QCOMPARE(filesIn(platform.path("Windows/System32")), QStringList{"Tovira.ini"});
}

QTEST_MAIN(TestSettings)
#include "test_settings.moc"
