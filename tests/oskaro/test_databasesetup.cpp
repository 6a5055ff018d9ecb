/*
 * Drives the DatabaseSetup window through an OskaroFixture and checks the files, settings and
 * messages each command leaves behind. Most tests first build an Installation: a main database, a
 * backup that differs by one warranty type, and settings pointing at both. They then open the
 * window, queue file-dialog choices and message-box answers on the fixture, and click a button.
 * Afterwards they compare files byte for byte, the stored settings, the path boxes, the settings
 * snapshot and the recorded messages. Choices and answers must be queued before the click, because
 * they are consumed during it; child processes stand in for other programs holding the database.
 */
#include <signal.h>
#include <unistd.h>

#include <optional>

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "common/SettingsKeys.h"
#include "oskaro/DatabaseSetup.h"
#include "oskaro/HelpModule.h"
#include "oskaro/SettingsSnapshot.h"
#include "platform/data/SafeCopy.h"
#include "tests/oskaro/OskaroFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/TestDatabase.h"
#include "tools/DemoInstallation.h"

namespace {

// Compared whole by verifyInUseMessage and as a substring in the lock-file row, so any change must
// keep both uses in step.
const QString kInUseText =
    "Database is in use, Please close all open sessions of Tovira on all workstations before "
    "compacting database.";
// Compared exactly, so the two carriage returns are part of the expected text.
const QString kRestoreQuestion =
    "Are you sure you want to restore the main Tovira Database with the most recent backup copy "
    "of the database?\r\r WARNING: THIS WILL OVERWRITE THE MAIN TOVIRA DATABASE WITH THE BACKUP "
    "COPY!";
// The six command buttons. They are checked for colour, for being disabled and inert while work
// runs, and for being enabled again afterwards.
const QString kButtons[] = {"cmdBackupDatabase",  "cmdRestoreDatabase",    "cmdHelp",
                            "cmdCompactDatabase", "cmdChangeDatabasePath", "cmdExit"};
// Every warranty type, in order: what a database holds, for comparing two of them.
const QString kWarrantyTypes = "SELECT group_concat(WarrantyType, '|') FROM WarrantyTypeTBL";

// Read back through kDatabaseKey although written through kDatabaseWriteKey, so a test sees what
// the window actually stored.
QString storedDatabasePath() { return readSetting(kDatabaseKey, "Tovira Path"); }
QString storedBackupPath() { return readSetting(kDatabaseKey, "Tovira Backup Path"); }
// First row of the query, or an empty string when the query returns no rows, since
// QStringList::value(0) falls back to a default QString.
QString warrantyTypes(const QString& database) {
    return queryTexts(database, kWarrantyTypes).value(0);
}

// The snapshot's value lines, by their label.
QMap<QString, QString> snapshotValues() {
    // A missing snapshot gives an empty map, so every lookup yields an empty string; changeOfPath
    // relies on this when nothing changed.
    QFile file(SettingsSnapshot::filePath());
    if (!file.open(QIODevice::ReadOnly)) return {};
    // The file alternates label and value lines separated by CRLF. For example, {"Database Path",
    // "C:\a.mdb", "Backup Database Path", "D:\b.mdb"} gives two entries, and a lone trailing line
    // is dropped by the i + 1 < size bound.
    const QStringList lines = QString::fromLocal8Bit(file.readAll()).split("\r\n");
    QMap<QString, QString> values;
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2) values.insert(lines[i], lines[i + 1]);
    return values;
}

// Checks the exact in-use message. A failed comparison returns only from this helper, so the
// caller goes on after it.
void verifyInUseMessage(const Message& message) {
    QCOMPARE(message.title, QString());  // Oskaro's own
    QCOMPARE(message.text, kInUseText);
    QCOMPARE(message.icon, MessageIcon::None);
    QCOMPARE(message.buttons, MessageButtons::Ok);
}

// An installation with its main database and a backup copy that holds one more warranty type.
struct Installation {
    // Folders are created first because createMainDatabase writes into them. If either database
    // cannot be made, qFatal stops the whole run, since no test can proceed without both.
    explicit Installation(OskaroFixture& f)
        : folder(f.platform.path("Tovira")),
          database(folder + "/Database/Tovira.mdb"),
          backup(f.platform.path("Backups/Tovira.mdb")) {
        QDir().mkpath(folder + "/Database");
        QDir().mkpath(f.platform.path("Backups"));
        QString error;
        if (!createMainDatabase(database, true, &error) ||
            !createMainDatabase(backup, true, &error))
            qFatal("%s", qPrintable(error));
        // This one extra row is what lets warrantyTypes tell the backup from the main database
        // after a restore.
        executeSql(backup, "INSERT INTO WarrantyTypeTBL(WarrantyType) VALUES('Backup Only')");
        setSetting(kProductKey, "Application Path", applicationPath());
        // Kept with backslashes, because the help test expects exactly folder + "\\Help\\" + the
        // topic.
        setSetting(kProductKey, "Help Path", folder + "\\Help\\");
        // Written before any window opens, because the window shows the paths it reads when it
        // opens.
        setSetting(kDatabaseWriteKey, "Tovira Path", database);
        setSetting(kDatabaseWriteKey, "Tovira Backup Path", backup);
    }
    // As the settings hold it, ending in a backslash.
    QString applicationPath() const { return folder + "\\"; }
    // Sits beside the main database; the lock-file row shows that its mere presence makes restore
    // refuse with the in-use message.
    QString lockFile() const { return folder + "/Database/Tovira.ldb"; }

    QString folder;
    QString database;
    QString backup;
};

}  // namespace

// QTest runs each private slot in declaration order; a slot ending in _data supplies the rows for
// the slot of the same name.
class TestDatabaseSetup : public QObject {
    Q_OBJECT
private slots:
    void looksAsLaidOut();
    void backupCopiesAndStoresThePath_data();
    void backupCopiesAndStoresThePath();
    void failedBackupKeepsTheStoredPath();
    void cancelledDialogsChangeNothing();
    void restoreAsksAndOnlyYesCopies_data();
    void restoreAsksAndOnlyYesCopies();
    void restoreRefusesWhatCannotBeRestored_data();
    void restoreRefusesWhatCannotBeRestored();
    void restoreAndCompactionWaitForNoOtherProgram_data();
    void restoreAndCompactionWaitForNoOtherProgram();
    void compactionKeepsTheDataInASmallerFile_data();
    void compactionKeepsTheDataInASmallerFile();
    void compactionThatFailsLeavesTheDatabaseByteForByte();
    void changeOfPath_data();
    void changeOfPath();
    void changeOfPathStartsInTheDatabaseFolder_data();
    void changeOfPathStartsInTheDatabaseFolder();
    void longWorkKeepsPaintingAndRunsOnce();
    void helpOpensTheDatabaseTopic();
    void restoreKilledAtAnyMomentLeavesTheDatabaseWhole();

private:
    // Tests set any settings before calling this, since the path boxes are filled from them when
    // the window is shown.
    static DatabaseSetup* open(OskaroFixture& f) {
        return f.program.windows.show<DatabaseSetup>(DatabaseSetup::kWindowName, f.program);
    }
};

void TestDatabaseSetup::looksAsLaidOut() {
    OskaroFixture f;
    Installation install(f);
    DatabaseSetup* w = open(f);
    QCOMPARE(w->windowTitle(), QString("Database Backup/Restore/ Setup"));
    QCOMPARE(w->size(), QSize(726, 278));
    QVERIFY(w->windowFlags().testFlag(Qt::Tool));  // no taskbar button
    QVERIFY(!w->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!w->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(w->palette().color(QPalette::Window), QColor(240, 240, 240));

    // Each row gives a control name, the expected text, four geometry numbers and, optionally,
    // font name, size and bold. The path boxes must therefore show the Installation's own paths.
    verifyLayout(
        w, {
               {"Frame1", "", 45, -60, 10815, 1845},
               {"Shape1", "", 15, 255, 10770, 1485},
               {"lblDatabasePath", "Main Database Path", 15, 255, 10770, 300, "Verdana", 12, true},
               {"DatabasePath", install.database, 15, 555, 10770, 480, "Verdana", 12},
               {"lblBackupDatabasePath", "Current Backup Database Path", 15, 1005, 10770, 300,
                "Verdana", 12, true},
               {"BackupDatabasePath", install.backup, 15, 1275, 10770, 465, "Verdana", 12},
               {"Frame2", "", 45, 1710, 10815, 2430},
               {"cmdBackupDatabase", "&Backup Database", 1140, 300, 4200, 585},
               {"cmdRestoreDatabase", "&Restore Main Database from Backup", 1140, 975, 4200, 585},
               {"cmdHelp", "&Help", 1140, 1650, 4200, 585},
               {"cmdCompactDatabase", "&Compact Database", 5430, 300, 4200, 585},
               {"cmdChangeDatabasePath", "Change Database &Path", 5430, 975, 4200, 585},
               {"cmdExit", "&Exit Setup", 5430, 1650, 4200, 585},
           });
    // The progress bar stays hidden until long work starts, as longWorkKeepsPaintingAndRunsOnce
    // checks.
    QVERIFY(!control<QProgressBar>(w, "ProgressBar1")->isVisible());

    const QColor rowBackground(224, 224, 224);
    QCOMPARE(control(w, "Shape1")->palette().color(QPalette::Window), rowBackground);
    for (const char* name : {"lblDatabasePath", "lblBackupDatabasePath"}) {
        auto* label = control<QLabel>(w, name);
        QCOMPARE(label->alignment(), Qt::AlignCenter);
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(43, 55, 166));
        QCOMPARE(label->palette().color(QPalette::Window), rowBackground);
    }
    for (const char* name : {"DatabasePath", "BackupDatabasePath"}) {
        auto* box = control<QLineEdit>(w, name);
        QVERIFY(box->isReadOnly());
        QVERIFY(!box->hasFrame());
        QVERIFY(!box->font().bold());
        QCOMPARE(box->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(box->palette().color(QPalette::Text), QColor(Qt::black));
        QCOMPARE(box->palette().color(QPalette::Base), rowBackground);
    }
    for (const QString& name : kButtons)
        QCOMPARE(control<QPushButton>(w, name)->palette().color(QPalette::Button),
                 QColor(192, 192, 192));

    const QString databaseTip =
        "Current Path to the Tovira database - where all records are stored";
    const QString backupTip =
        "Current Path to the Tovira Backup database - where a copy of the Tovira database is "
        "stored";
    // The two empty entries require no tooltip at all on those buttons, not merely some tooltip.
    const QMap<QString, QString> toolTips = {
        {"lblDatabasePath", databaseTip},
        {"DatabasePath", databaseTip},
        {"lblBackupDatabasePath", backupTip},
        {"BackupDatabasePath", backupTip},
        {"cmdBackupDatabase", "Click to make a backup copy of your Tovira database"},
        {"cmdRestoreDatabase",
         "Click to restore the main Tovira Database with the most recent Backup Copy."},
        {"cmdHelp", "Click for help"},
        {"cmdExit", "Exit database setup"},
        {"cmdCompactDatabase", ""},
        {"cmdChangeDatabasePath", ""},
    };
    for (auto tip = toolTips.begin(); tip != toolTips.end(); ++tip)
        QCOMPARE(control(w, tip.key())->toolTip(), tip.value());
    // Opening the window alone must show no message.
    QVERIFY(f.messages.shown().isEmpty());
}

// stored is written to the backup setting, shown is what the box should display, and initialFolder
// is where the save dialog starts. "None" shows "None" and starts at "/", an empty setting shows
// "None" but starts at "", and a real path starts at itself.
void TestDatabaseSetup::backupCopiesAndStoresThePath_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("initialFolder");  // "=" : the stored path
    QTest::newRow("no backup yet") << "None"
                                   << "None"
                                   << "/";
    QTest::newRow("empty setting") << ""
                                   << "None"
                                   << "";
    QTest::newRow("stored path") << "="
                                 << "="
                                 << "=";
}

void TestDatabaseSetup::backupCopiesAndStoresThePath() {
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QFETCH(QString, initialFolder);
    OskaroFixture f;
    Installation install(f);
    // Turns the "=" placeholder into install.backup and passes any other text through unchanged.
    const auto spelled = [&](const QString& text) { return text == "=" ? install.backup : text; };
    setSetting(kDatabaseWriteKey, "Tovira Backup Path", spelled(stored));
    DatabaseSetup* w = open(f);
    QCOMPARE(control<QLineEdit>(w, "BackupDatabasePath")->text(), spelled(shown));

    QDir().mkpath(f.platform.path("Chosen"));
    const QString chosen = f.platform.path("Chosen/Monday.mdb");
    // The click consumes this choice when it opens the save dialog.
    f.dialogs.files << FileChoice{chosen, "Monday.mdb"};
    control<QPushButton>(w, "cmdBackupDatabase")->click();

    QCOMPARE(f.dialogs.saveRequests.size(), 1);
    const FileDialogRequest request = f.dialogs.saveRequests.first();
    QCOMPARE(request.title, QString("Choose Backup Database Location"));
    QCOMPARE(request.initialFolder, spelled(initialFolder));
    QCOMPARE(request.fileName, QString("Tovira.mdb"));
    QCOMPARE(request.filter, QString("Tovira.mdb"));
    QCOMPARE(request.defaultSuffix, QString(".mdb"));
    // The save dialog must confirm both overwriting and creating but require neither an existing
    // path nor a writable one.
    QVERIFY(request.confirmOverwrite && request.confirmCreate);
    QVERIFY(!request.pathMustExist && !request.noReadOnlyReturn);

    // The backup is a byte-for-byte copy of the main database, and afterwards the new path is
    // stored, shown and written into the snapshot together with the main database path.
    QCOMPARE(fileBytes(chosen), fileBytes(install.database));
    QCOMPARE(storedBackupPath(), chosen);
    QCOMPARE(control<QLineEdit>(w, "BackupDatabasePath")->text(), chosen);
    QCOMPARE(snapshotValues().value("Backup Database Path"), chosen);
    QCOMPARE(snapshotValues().value("Database Path"), install.database);
    QVERIFY(f.messages.shown().isEmpty());
}

// A damaged main database makes the backup fail with a critical message. No file appears at the
// chosen path, and neither the stored path nor the snapshot changes.
void TestDatabaseSetup::failedBackupKeepsTheStoredPath() {
    OskaroFixture f;
    Installation install(f);
    // Damages one page in the middle of the file so that it still exists and opens but cannot be
    // copied whole.
    QVERIFY(damageMiddlePage(install.database));
    DatabaseSetup* w = open(f);
    const QString chosen = f.platform.path("Backups/Monday.mdb");
    f.dialogs.files << FileChoice{chosen, "Monday.mdb"};
    control<QPushButton>(w, "cmdBackupDatabase")->click();

    QCOMPARE(f.messages.shown().size(), 1);
    QCOMPARE(f.messages.last().title, QString("Backup Failed"));
    QVERIFY2(f.messages.last().text.contains("database file is damaged"),
             qPrintable(f.messages.last().text));
    QCOMPARE(f.messages.last().icon, MessageIcon::Critical);
    QVERIFY(!QFile::exists(chosen));
    QCOMPARE(storedBackupPath(), install.backup);
    QCOMPARE(control<QLineEdit>(w, "BackupDatabasePath")->text(), install.backup);
    QVERIFY(!QFile::exists(SettingsSnapshot::filePath()));
}

void TestDatabaseSetup::cancelledDialogsChangeNothing() {
    OskaroFixture f;
    Installation install(f);
    DatabaseSetup* w = open(f);
    const QByteArray backup = fileBytes(install.backup);
    // Two cancellations, consumed in click order: the first by the backup save dialog, the second
    // by the change-path open dialog.
    f.dialogs.files << std::nullopt << std::nullopt;
    control<QPushButton>(w, "cmdBackupDatabase")->click();
    control<QPushButton>(w, "cmdChangeDatabasePath")->click();
    QCOMPARE(fileBytes(install.backup), backup);
    QCOMPARE(storedBackupPath(), install.backup);
    QCOMPARE(storedDatabasePath(), install.database);
    QVERIFY(!QFile::exists(SettingsSnapshot::filePath()));
    QVERIFY(f.messages.shown().isEmpty());
}

void TestDatabaseSetup::restoreAsksAndOnlyYesCopies_data() {
    QTest::addColumn<MessageAnswer>("answer");
    QTest::newRow("Yes") << MessageAnswer::Yes;
    QTest::newRow("No") << MessageAnswer::No;
    QTest::newRow("Cancel") << MessageAnswer::Cancel;
}

void TestDatabaseSetup::restoreAsksAndOnlyYesCopies() {
    QFETCH(MessageAnswer, answer);
    OskaroFixture f;
    Installation install(f);
    const QByteArray database = fileBytes(install.database);
    DatabaseSetup* w = open(f);
    f.messages.queueAnswer(answer);
    control<QPushButton>(w, "cmdRestoreDatabase")->click();

    const Message question = f.messages.shown().value(0);
    QCOMPARE(question.title, QString("Confirm Restore Database From Backup Copy"));
    QCOMPARE(question.text, kRestoreQuestion);
    QCOMPARE(question.icon, MessageIcon::Critical);
    QCOMPARE(question.buttons, MessageButtons::YesNoCancel);
    // Any answer but Yes leaves only the question on record and the database untouched.
    if (answer != MessageAnswer::Yes) {
        QCOMPARE(f.messages.shown().size(), 1);
        QCOMPARE(fileBytes(install.database), database);
        return;
    }
    QCOMPARE(f.messages.shown().size(), 2);
    QCOMPARE(f.messages.last().title, QString("Restore Complete"));
    QCOMPARE(f.messages.last().text, QString("Database Restored from Backup Copy"));
    QCOMPARE(f.messages.last().icon, MessageIcon::Information);
    QCOMPARE(fileBytes(install.database), fileBytes(install.backup));
    // The Database folder holds only Tovira.mdb afterwards, so a restore must leave no temporary
    // or lock file behind.
    QCOMPARE(filesIn(install.folder + "/Database"), QStringList{"Tovira.mdb"});
}

void TestDatabaseSetup::restoreRefusesWhatCannotBeRestored_data() {
    // Columns: the backup setting, a damage kind applied to it, whether the confirmation comes
    // before the refusal, the expected title, and a substring of the text.
    QTest::addColumn<QString>("backupSetting");  // "=": the backup copy, "gone": a missing file
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("no backup path") << "None"
                                    << "" << false << "Cannot Restore Database"
                                    << "No Backup Database Found";
    QTest::newRow("empty backup path") << ""
                                       << "" << false << "Cannot Restore Database"
                                       << "No Backup Database Found";
    QTest::newRow("backup missing") << "gone"
                                    << "" << false << "Cannot Restore Database"
                                    << "cannot be found";
    QTest::newRow("zero-byte backup") << "="
                                      << "empty" << false << "Cannot Restore Database"
                                      << "holds no tables";
    QTest::newRow("truncated backup") << "="
                                      << "truncated" << false << "Cannot Restore Database"
                                      << "no whole database";
    // Only a damaged page passes the early checks, so the question is asked, Yes is queued, and
    // the failure is the second message.
    QTest::newRow("damaged page in the backup") << "="
                                                << "damaged page" << true << "Restore Failed"
                                                << "database file is damaged";
    // A lock file is refused with the in-use text and an empty title, and no question is asked.
    QTest::newRow("lock file") << "="
                               << "lock file" << false << "" << kInUseText;
}

void TestDatabaseSetup::restoreRefusesWhatCannotBeRestored() {
    QFETCH(QString, backupSetting);
    QFETCH(QString, damage);
    QFETCH(bool, asked);
    QFETCH(QString, title);
    QFETCH(QString, text);
    OskaroFixture f;
    Installation install(f);
    const QString missing = f.platform.path("Backups/gone.mdb");
    setSetting(kDatabaseWriteKey, "Tovira Backup Path",
               backupSetting == "="      ? install.backup
               : backupSetting == "gone" ? missing
                                         : backupSetting);
    if (damage == "empty") writeFile(install.backup, {});
    if (damage == "truncated")
        QVERIFY(QFile::resize(install.backup, QFileInfo(install.backup).size() / 2));
    if (damage == "damaged page") QVERIFY(damageMiddlePage(install.backup));
    if (damage == "lock file") writeFile(install.lockFile(), {});
    // Snapshot of the installation folder, so the final comparison proves that nothing was
    // created, removed or changed.
    const auto before = folderContents(install.folder);
    DatabaseSetup* w = open(f);
    if (asked) f.messages.queueAnswer(MessageAnswer::Yes);
    control<QPushButton>(w, "cmdRestoreDatabase")->click();

    // Two messages when asked (question plus failure); otherwise one refusal.
    QCOMPARE(f.messages.shown().size(), asked ? 2 : 1);
    QCOMPARE(f.messages.last().title, title);
    QVERIFY2(f.messages.last().text.contains(text), qPrintable(f.messages.last().text));
    QCOMPARE(folderContents(install.folder), before);
}

void TestDatabaseSetup::restoreAndCompactionWaitForNoOtherProgram_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("statements");
    QTest::newRow("restore, another program writing")
        << "cmdRestoreDatabase"
        << "BEGIN IMMEDIATE; DELETE FROM WarrantyTypeTBL;";
    // A reading transaction must block a restore just as a writing one does.
    QTest::newRow("restore, another program reading") << "cmdRestoreDatabase"
                                                      << "BEGIN; SELECT count(*) FROM "
                                                         "WarrantyTypeTBL;";
    QTest::newRow("compaction, another program writing")
        << "cmdCompactDatabase"
        << "BEGIN IMMEDIATE; DELETE FROM WarrantyTypeTBL;";
}

// What another workstation holds, or commits once it is let go, stays in the database.
void TestDatabaseSetup::restoreAndCompactionWaitForNoOtherProgram() {
    QFETCH(QString, button);
    QFETCH(QString, statements);
    OskaroFixture f;
    Installation install(f);
    const QByteArray database = fileBytes(install.database);
    // Runs the statements in a child process and keeps its transaction open until release;
    // isHolding confirms the child got that far before the window acts.
    ChildHoldingDatabase other(install.database, statements);
    QVERIFY(other.isHolding());
    DatabaseSetup* w = open(f);
    // Restore asks for confirmation first; compaction does not, so it needs no queued answer.
    if (button == "cmdRestoreDatabase") f.messages.queueAnswer(MessageAnswer::Yes);
    control<QPushButton>(w, button)->click();

    verifyInUseMessage(f.messages.last());
    QCOMPARE(fileBytes(install.database), database);
    // The child's own work must finish with exit code 0 once it is released, after the window has
    // backed off.
    QCOMPARE(other.release(), 0);
}

void TestDatabaseSetup::compactionKeepsTheDataInASmallerFile_data() {
    QTest::addColumn<bool>("databaseElsewhere");
    QTest::newRow("in the installation") << false;
    // The lock file is only looked for in the installation's Database folder.
    QTest::newRow("elsewhere, a lock file beside it") << true;
}

void TestDatabaseSetup::compactionKeepsTheDataInASmallerFile() {
    QFETCH(bool, databaseElsewhere);
    OskaroFixture f;
    Installation install(f);
    QString database = install.database;
    // Points the database setting at a file outside the installation with a lock file beside it.
    // Compaction must still go ahead there.
    if (databaseElsewhere) {
        database = f.platform.path("Backups/Tovira.mdb");
        writeFile(f.platform.path("Backups/Tovira.ldb"), {});
        setSetting(kDatabaseWriteKey, "Tovira Path", database);
    }
    // Inserts 3000 rows of 900 characters each, about 2.7 MB, then deletes them. The freed pages
    // stay in the file, so a real compaction must shrink it.
    QVERIFY(
        executeSql(database,
                   "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < "
                   "3000) INSERT INTO ManufacturerTBL(Manufacturer) SELECT printf('%.900c', "
                   "'m') FROM c; DELETE FROM ManufacturerTBL WHERE length(Manufacturer) = 900"));
    // Contents and size are taken before compaction: the data must survive, and the file must get
    // smaller.
    const QString contents = warrantyTypes(database);
    const qint64 size = QFileInfo(database).size();
    DatabaseSetup* w = open(f);
    control<QPushButton>(w, "cmdCompactDatabase")->click();

    QVERIFY(f.messages.shown().isEmpty());
    QVERIFY(QFileInfo(database).size() < size);
    QCOMPARE(warrantyTypes(database), contents);
    QCOMPARE(queryTexts(database, "PRAGMA integrity_check"), QStringList{"ok"});
    // The intermediate temp.mdb must not be left in the installation's Database folder.
    QVERIFY(!QFile::exists(install.folder + "/Database/temp.mdb"));
}

void TestDatabaseSetup::compactionThatFailsLeavesTheDatabaseByteForByte() {
    OskaroFixture f;
    Installation install(f);
    const QString folder = install.folder + "/Database";
    const auto before = folderContents(folder);
    // A read-only Database folder stops compaction from creating its temp.mdb, so the failure
    // message names that file and the folder stays unchanged.
    const ReadOnlyFolder readOnly(folder);
    if (!readOnly.isReadOnly()) QSKIP("no read-only folder on this file system");
    DatabaseSetup* w = open(f);
    control<QPushButton>(w, "cmdCompactDatabase")->click();

    QCOMPARE(f.messages.shown().size(), 1);
    QCOMPARE(f.messages.last().title, QString("Compaction Failed"));
    QVERIFY2(f.messages.last().text.contains("temp.mdb"), qPrintable(f.messages.last().text));
    QCOMPARE(f.messages.last().icon, MessageIcon::Critical);
    QCOMPARE(folderContents(folder), before);
}

void TestDatabaseSetup::changeOfPath_data() {
    QTest::addColumn<QString>("chosenName");
    QTest::addColumn<bool>("isDatabase");
    QTest::addColumn<MessageAnswer>("answer");
    // The name check is case-sensitive: "tovira.mdb" is refused, and a file named Tovira.mdb that
    // is not a database is refused with a different title.
    QTest::addColumn<QString>("refusal");  // title of the refusal; empty: the question is asked
    QTest::newRow("OldTovira.mdb accepted") << "OldTovira.mdb" << true << MessageAnswer::Ok << "";
    QTest::newRow("declined") << "OldTovira.mdb" << true << MessageAnswer::Cancel << "";
    QTest::newRow("tovira.mdb refused")
        << "tovira.mdb" << true << MessageAnswer::Ok << "Incorrect Filename";
    QTest::newRow("not a database refused")
        << "Tovira.mdb" << false << MessageAnswer::Ok << "Cannot Change Database Path";
}

void TestDatabaseSetup::changeOfPath() {
    QFETCH(QString, chosenName);
    QFETCH(bool, isDatabase);
    QFETCH(MessageAnswer, answer);
    QFETCH(QString, refusal);
    OskaroFixture f;
    Installation install(f);
    const QString chosen = f.platform.path("Other Office/") + chosenName;
    QDir().mkpath(f.platform.path("Other Office"));
    if (isDatabase)
        QVERIFY(QFile::copy(install.backup, chosen));
    else
        writeFile(chosen, "Tovira.mdb, but a letter");
    const auto before = folderContents(f.platform.root() + "/Other Office");
    const QByteArray database = fileBytes(install.database);
    DatabaseSetup* w = open(f);
    f.dialogs.files << FileChoice{chosen, chosenName};
    // Only a path that passes the checks gets the confirmation question, so an answer is queued
    // only then.
    if (refusal.isEmpty()) f.messages.queueAnswer(answer);
    control<QPushButton>(w, "cmdChangeDatabasePath")->click();

    const FileDialogRequest request = f.dialogs.openRequests.value(0);
    QCOMPARE(request.title, QString("Change Main Database Path"));
    // The open dialog starts in the current database's folder, with a trailing separator.
    QCOMPARE(request.initialFolder, install.folder + "/Database/");
    QCOMPARE(request.fileName, QString("Tovira.mdb"));
    QCOMPARE(request.filter, QString("Tovira Database (Tovira.mdb)|Tovira.mdb"));
    QCOMPARE(request.defaultSuffix, QString("Tovira.mdb"));
    QVERIFY(request.pathMustExist && request.noReadOnlyReturn);
    QVERIFY(!request.confirmOverwrite && !request.confirmCreate);

    // Exactly one message either way: the confirmation or the refusal.
    QCOMPARE(f.messages.shown().size(), 1);
    const Message told = f.messages.last();
    // The path changes only when the question was asked and answered Ok; Cancel and any refusal
    // keep the old path.
    const bool changed = refusal.isEmpty() && answer == MessageAnswer::Ok;
    if (refusal.isEmpty()) {
        QCOMPARE(told.title, QString("Confirm Change Database Path"));
        QCOMPARE(told.text, "Are you sure you want to change the Main Tovira Database path to " +
                                chosen +
                                " and update the registry to point to this new Database location?");
        QCOMPARE(told.icon, MessageIcon::Exclamation);
        QCOMPARE(told.buttons, MessageButtons::OkCancel);
    } else {
        QCOMPARE(told.title, refusal);
        QCOMPARE(told.icon, MessageIcon::Critical);
        if (refusal == "Incorrect Filename")
            QCOMPARE(told.text, QString("Selected File must be Tovira.mdb"));
    }
    const QString path = changed ? chosen : install.database;
    QCOMPARE(storedDatabasePath(), path);
    QCOMPARE(control<QLineEdit>(w, "DatabasePath")->text(), path);
    // The program's in-memory settings must follow the stored setting, not only the registry value
    // and the text box.
    QCOMPARE(f.program.settings.toviraPath, path);
    // The snapshot is written only on a change, so otherwise no Database Path is found in it.
    QCOMPARE(snapshotValues().value("Database Path"), changed ? chosen : QString());
    if (changed) QCOMPARE(snapshotValues().value("Backup Database Path"), install.backup);
    // Only the setting changes: no file moves.
    QCOMPARE(fileBytes(install.database), database);
    QCOMPARE(folderContents(f.platform.root() + "/Other Office"), before);
}

void TestDatabaseSetup::changeOfPathStartsInTheDatabaseFolder_data() {
    QTest::addColumn<QString>("databasePath");
    QTest::addColumn<QString>("initialFolder");
    // The start folder is derived from the stored path. "a.mdb" is 5 characters, shorter than the
    // 10 of "Tovira.mdb", and with no folder it starts at "/"; "/x/a.mdb" starts at "/x/", and an
    // empty path starts at "/".
    QTest::newRow("a path to Tovira.mdb") << "/srv/office/Tovira.mdb"
                                          << "/srv/office/";
    QTest::newRow("shorter than the name, with a folder") << "/x/a.mdb"
                                                          << "/x/";
    QTest::newRow("shorter than the name, no folder") << "a.mdb"
                                                      << "/";
    QTest::newRow("empty") << ""
                           << "/";
}

void TestDatabaseSetup::changeOfPathStartsInTheDatabaseFolder() {
    QFETCH(QString, databasePath);
    QFETCH(QString, initialFolder);
    OskaroFixture f;
    // No Installation here: only the main path setting is set before opening.
    setSetting(kDatabaseWriteKey, "Tovira Path", databasePath);
    DatabaseSetup* w = open(f);
    // Cancelling the dialog ends the command, so the only thing checked is where the dialog
    // started.
    f.dialogs.files << std::nullopt;
    control<QPushButton>(w, "cmdChangeDatabasePath")->click();
    QCOMPARE(f.dialogs.openRequests.value(0).initialFolder, initialFolder);
    QVERIFY(f.messages.shown().isEmpty());
}

// A backup waits while another program holds the database; meanwhile the window keeps handling
// events with a busy cursor and its progress shown, and takes no second operation or close.
void TestDatabaseSetup::longWorkKeepsPaintingAndRunsOnce() {
    OskaroFixture f;
    Installation install(f);
    std::optional<ChildHoldingDatabase> other;
    // Held in an optional so the timer can release the child with reset. BEGIN EXCLUSIVE keeps the
    // backup waiting until then.
    other.emplace(install.database, "BEGIN EXCLUSIVE");
    QVERIFY(other->isHolding());
    DatabaseSetup* w = open(f);
    const QString chosen = f.platform.path("Backups/Monday.mdb");
    f.dialogs.files << FileChoice{chosen, "Monday.mdb"};

    struct Seen {
        bool busy = false;
        bool buttonsEnabled = true;
        bool progressShown = false;
        Qt::CursorShape cursor = Qt::ArrowCursor;
        bool stillOpenAfterClose = false;
    } seen;
    // The click below does not return until the backup ends, so this timer fires inside the event
    // loop the window runs while it waits. It records the window's state, tries every button and
    // close, then lets the child go.
    QTimer::singleShot(300, w, [&] {
        seen.busy = w->isBusy();
        // Starts false and ORs in each button, so the result is true if any single button is still
        // enabled.
        seen.buttonsEnabled = false;
        for (const QString& name : kButtons) {
            auto* button = control<QPushButton>(w, name);
            seen.buttonsEnabled = seen.buttonsEnabled || button->isEnabled();
            // Clicking every button while busy, backup included, must start nothing: the single
            // save request checked later proves it.
            button->click();
        }
        seen.progressShown = control<QProgressBar>(w, "ProgressBar1")->isVisible();
        // There may be no override cursor at all, in which case the arrow default stays and the
        // check fails.
        if (const QCursor* cursor = QApplication::overrideCursor()) seen.cursor = cursor->shape();
        w->close();
        seen.stillOpenAfterClose = w->isVisible();
        other.reset();  // the other program lets go: the backup goes on
    });
    control<QPushButton>(w, "cmdBackupDatabase")->click();

    QVERIFY(seen.busy);
    QVERIFY(!seen.buttonsEnabled);
    QVERIFY(seen.progressShown);
    QCOMPARE(seen.cursor, Qt::WaitCursor);
    QVERIFY(seen.stillOpenAfterClose);
    // Still one save dialog, so the second click on Backup during the wait was ignored.
    QCOMPARE(f.dialogs.saveRequests.size(), 1);
    QVERIFY(f.messages.shown().isEmpty());
    QCOMPARE(fileBytes(chosen), fileBytes(install.database));
    QVERIFY(!w->isBusy());
    for (const QString& name : kButtons) QVERIFY(control<QPushButton>(w, name)->isEnabled());
    QVERIFY(!control<QProgressBar>(w, "ProgressBar1")->isVisible());
    // The busy cursor is removed once the work ends.
    QVERIFY(!QApplication::overrideCursor());
}

void TestDatabaseSetup::helpOpensTheDatabaseTopic() {
    OskaroFixture f;
    Installation install(f);
    const QString record = installRecordingHelpViewer(f.platform);
    DatabaseSetup* w = open(f);
    control<QPushButton>(w, "cmdHelp")->click();
    // The recording viewer writes the path it was asked to open into the record file. QTRY_COMPARE
    // polls because that write may land after the click returns.
    QTRY_COMPARE(fileText(record), install.folder + "\\Help\\" + kDatabaseSetupHelp);
}

// A child restores the backup over the database and is killed at moments spread over a
// restore's length; after each kill the database is whole: the old one or the backup.
void TestDatabaseSetup::restoreKilledAtAnyMomentLeavesTheDatabaseWhole() {
    OskaroFixture f;
    Installation install(f);
    // About 20000 rows of 1000 random bytes, roughly 20 MB, so a copy lasts long enough to be cut
    // off at different points.
    QVERIFY(executeSql(install.backup,
                       "CREATE TABLE Filler(payload BLOB); WITH RECURSIVE c(x) AS (SELECT 1 UNION "
                       "ALL SELECT x + 1 FROM c WHERE x < 20000) INSERT INTO Filler SELECT "
                       "randomblob(1000) FROM c;"));
    // The two acceptable outcomes: the main database's warranty types, or the backup's with its
    // extra 'Backup Only'.
    const QStringList whole = {warrantyTypes(install.database), warrantyTypes(install.backup)};
    const auto restore = [&] {
        // Run in a forked child; 0 for a successful copy and 1 for a failure.
        return copyDatabaseFile(install.backup, install.database).ok ? 0 : 1;
    };
    QElapsedTimer clock;
    clock.start();
    // A first, uninterrupted restore measures how long a copy takes and must succeed.
    QCOMPARE(exitCodeOf(forkChild(restore)), 0);
    // At least 20 ms, so the spacing between kill moments is never zero.
    const qint64 length = std::max<qint64>(clock.elapsed(), 20);
    // The timed restore copied the backup in, so 'Backup Only' is deleted again to make the two
    // outcomes distinguishable; the Filler table stays.
    QVERIFY(executeSql(install.database,
                       "DELETE FROM WarrantyTypeTBL WHERE WarrantyType = "
                       "'Backup Only'"));

    constexpr int kKills = 12;
    for (int kill = 0; kill < kKills; ++kill) {
        const pid_t child = forkChild(restore);
        // Kill number k waits length * k / 12 ms. With a 600 ms restore, kill 3 waits 150 ms, and
        // kill 0 kills at once.
        usleep(useconds_t(length * 1000 * kill / kKills));
        ::kill(child, SIGKILL);
        // Accepts a killed child or a clean finish with 0, and rejects the child's own failure
        // code 1.
        QVERIFY(exitCodeOf(child) <= 0);
        // After every kill the file must pass SQLite's integrity check and hold one of the two
        // whole contents, never a mixture.
        QCOMPARE(queryTexts(install.database, "PRAGMA integrity_check"), QStringList{"ok"});
        QVERIFY(whole.contains(warrantyTypes(install.database)));
    }
}

// QTEST_MAIN creates the application object and runs the slots. The moc include is needed because
// the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestDatabaseSetup)
#include "test_databasesetup.moc"
