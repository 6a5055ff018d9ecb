/*
 * Drives the database backup window against real SQLite files in a temporary root. The window
 * counts down one second at a time, copies the database to the backup path at 10050 ms and closes
 * 3000 ms after a completed copy; tests advance these timers on the manual clock and read labels,
 * timers and messages. Installation lays out a main database, an older backup and a program
 * folder. WatchedMessages hooks let a test act while a question is open, for example to advance
 * time or to commit a lock held by another connection.
 */
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "common/SettingsKeys.h"
#include "platform/ui/Twips.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/WindowProbe.h"
#include "tests/velkin/VelkinFixture.h"

namespace {

const QString kInUseQuestion =
    "Database File is in use by another workstation. Please close all sessions of Tovira and "
    "Click OK when ready to proceed with Backup, or Cancel to abort the Backup Operation";
const QString kNoBackupPathMessage =
    "Unable to Backup Database, No default Database Backup Path Found, Please run the Velkin "
    "Utility Program to configure the Default Backup Path.";

// A small database of the main program's kind, holding the given warranty types.
void createDatabase(const QString& path, const QStringList& warrantyTypes) {
    // QVERIFY and QCOMPARE here return only from this helper, so the calling test goes on after a
    // failure in it.
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    QString sql = "CREATE TABLE WarrantyTypeTBL(WarrantyType TEXT NOT NULL);";
    // Types go between single quotes unescaped, so none may contain one.
    for (const QString& type : warrantyTypes)
        sql += "INSERT INTO WarrantyTypeTBL VALUES('" + type + "');";
    const int result = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    // The handle is closed before the result is compared, so a failing compare does not leave the
    // file open.
    sqlite3_close(db);
    QCOMPARE(result, SQLITE_OK);
}

// A database, its old backup copy and a folder for programs, in the test's platform root.
struct Installation {
    // The application path ends in a slash, so program names can be appended to it directly.
    explicit Installation(VelkinFixture& f)
        : applicationPath(f.platform.path("Tovira") + "/"),
          database(f.platform.path("Tovira/Database/Tovira.mdb")),
          backupFolder(f.platform.path("Backup")),
          backup(backupFolder + "/Tovira Backup.mdb") {
        QDir().mkpath(applicationPath);
        createDatabase(database, {"Five Year Parts", "Ten Year Labor"});
        // The old backup holds other rows than the main database, so a replaced backup can be told
        // from the untouched one by its bytes alone.
        createDatabase(backup, {"Last Week"});
        // Snapshot used to show later that the backup was left unchanged.
        oldBackup = fileBytes(backup);
    }
    QString applicationPath;
    QString database;
    QString backupFolder;
    QString backup;
    QByteArray oldBackup;
};

// The countdown state: both label texts, both count labels shown, Cancel enabled.
void verifyCountingDown(QWidget* window, const QString& count) {
    QCOMPARE(control<QLabel>(window, "Label1")->text(), QString("Backing up Database in "));
    QCOMPARE(control<QLabel>(window, "Label2")->text(), count);
    QVERIFY(!control<QLabel>(window, "Label2")->isHidden());
    QVERIFY(!control<QLabel>(window, "Label3")->isHidden());
    QVERIFY(control<QPushButton>(window, "Command1")->isEnabled());
}

void verifyTimers(const VelkinFixture& f, bool timer1, bool timer2, bool timer3) {
    QCOMPARE(f.timer("Timer1")->isEnabled(), timer1);
    QCOMPARE(f.timer("Timer2")->isEnabled(), timer2);
    QCOMPARE(f.timer("Timer3")->isEnabled(), timer3);
}

void verifyInUseQuestion(const Message& message) {
    QCOMPARE(message.title, QString("Error Copying Main Database"));
    QCOMPARE(message.text, kInUseQuestion);
    QCOMPARE(message.icon, MessageIcon::Information);
    QCOMPARE(message.buttons, MessageButtons::OkCancel);
}

}  // namespace

class TestBackupDatabase : public QObject {
    Q_OBJECT
private slots:
    void looksAsLaidOut();
    void countsDownThenReplacesTheBackup();
    void noBackupPathOffersOskaro_data();
    void noBackupPathOffersOskaro();
    void failedCopyAsksThenCountsDownAgainOrEnds_data();
    void failedCopyAsksThenCountsDownAgainOrEnds();
    void sourceInUseIsCopiedOnceItIsFree();
    void lockedSourceIsWaitedForWhileTheWindowLives();
    void onlyAWholeDatabaseReplacesTheBackup_data();
    void onlyAWholeDatabaseReplacesTheBackup();
    void settingsChangedDuringTheCountdownAreUsed();
    void cancelDuringTheCountdownEndsWithoutCopying_data();
    void cancelDuringTheCountdownEndsWithoutCopying();
    void enterOnAFocusedButtonPressesIt();
    void openOskaroStartsItAndEnds();
    void oskaroThatCannotStartIsNamedAndVelkinStays();
};

void TestBackupDatabase::looksAsLaidOut() {
    VelkinFixture f;
    Installation install(f);
    f.setPaths(install.applicationPath, install.database, install.backup);
    BackupDatabase* w = f.open();
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QCOMPARE(w->windowTitle(), QString("Backing up Database"));
    // The expected size is given in twips and converted as the layout values are.
    QCOMPARE(w->size(), rectFromTwips(0, 0, 6990, 2490).size());
    QVERIFY(w->windowFlags().testFlag(Qt::Tool));  // no taskbar button
    QVERIFY(!w->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!w->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(w->palette().color(QPalette::Window), QColor(224, 224, 224));

    verifyLayout(w, {
                        {"Label1", "Backing up Database in ", 1230, 435, 2940, 315, "Verdana", 12},
                        {"Label2", "10", 4200, 435, 360, 315, "Verdana", 12},
                        {"Label3", "Seconds", 4575, 435, 1035, 315, "Verdana", 12},
                        {"Label4", "Current Backup Database Location", 60, 825, 6870, 240},
                        {"Label5", install.backup, 15, 1080, 6990, 255},
                        {"Command2", "Open &Oskaro Program", 495, 1395, 5940, 435, "Verdana", 12},
                        {"Command1", "&Cancel", 2520, 1905, 1875, 435, "Verdana", 12},
                    });
    for (const char* centred : {"Label4", "Label5"})
        QCOMPARE(control<QLabel>(w, centred)->alignment() & Qt::AlignHorizontal_Mask,
                 Qt::AlignHCenter);
    for (const char* shown : {"Label1", "Label2", "Label3", "Label4", "Label5", "Command1"})
        QVERIFY2(control<QWidget>(w, shown)->isVisible(), shown);
    QVERIFY(control<QPushButton>(w, "Command2")->isHidden());
    QVERIFY(control<QPushButton>(w, "Command1")->isEnabled());
    for (QPushButton* button : w->findChildren<QPushButton*>())
        QCOMPARE(button->palette().color(QPalette::Button), QColor(192, 192, 192));

    // Timer1 at 10050 ms fires just after ten one-second ticks; Timer3 waits 3000 ms and stays off
    // until a copy completes.
    QCOMPARE(f.timer("Timer1")->interval(), 10050);
    QCOMPARE(f.timer("Timer2")->interval(), 1000);
    QCOMPARE(f.timer("Timer3")->interval(), 3000);
    verifyTimers(f, true, true, false);
    QVERIFY(f.messages.shown().isEmpty());
}

void TestBackupDatabase::countsDownThenReplacesTheBackup() {
    VelkinFixture f;
    Installation install(f);
    f.setPaths(install.applicationPath, install.database, install.backup);
    BackupDatabase* w = f.open();

    // Ten ticks of 1000 ms take the count from 10 down to 0.
    for (int count = 9; count >= 0; --count) {
        f.timers.advance(1000);
        verifyCountingDown(w, QString::number(count));
    }
    // At 10049 ms the backup is still the old file; the copy comes at exactly 10050.
    f.timers.advance(49);
    QCOMPARE(fileBytes(install.backup), install.oldBackup);

    f.timers.advance(1);
    QCOMPARE(fileBytes(install.backup), fileBytes(install.database));
    // No temporary or extra file is left beside the backup.
    QCOMPARE(filesIn(install.backupFolder), QStringList{"Tovira Backup.mdb"});
    QCOMPARE(control<QLabel>(w, "Label1")->text(), QString("Backup Complete"));
    // The shorter text gets a resized label; the rectangle is in pixels.
    QCOMPARE(control<QLabel>(w, "Label1")->geometry(), QRect(158, 29, 196, 21));
    QVERIFY(control<QLabel>(w, "Label2")->isHidden());
    QVERIFY(control<QLabel>(w, "Label3")->isHidden());
    QVERIFY(!control<QPushButton>(w, "Command1")->isEnabled());
    verifyTimers(f, true, false, true);
    QVERIFY(f.messages.shown().isEmpty());

    // The window closes 3000 ms after the copy, not a millisecond earlier.
    f.timers.advance(2999);
    QVERIFY(f.window());
    QVERIFY(!f.ended);
    f.timers.advance(1);
    // Runs deferred deletes so the closed window is gone before window() is checked.
    processDeferredDeletes();
    QVERIFY(!f.window());
    QVERIFY(f.ended);
    QVERIFY(f.messages.shown().isEmpty());
}

void TestBackupDatabase::noBackupPathOffersOskaro_data() {
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("backupPath");
    QTest::addColumn<bool>("atStart");
    // None, an empty or blank value and a missing setting all count as no backup path.
    QTest::newRow("None at start") << true << "None" << true;
    QTest::newRow("empty at start") << true << "" << true;
    QTest::newRow("blank at start") << true << "   " << true;
    QTest::newRow("missing at start") << false << "" << true;
    // These rows store a valid path first and change it 5000 ms into the countdown, so the path is
    // read again at copy time.
    QTest::newRow("None before the copy") << true << "None" << false;
    QTest::newRow("empty before the copy") << true << "" << false;
}

void TestBackupDatabase::noBackupPathOffersOskaro() {
    QFETCH(bool, stored);
    QFETCH(QString, backupPath);
    QFETCH(bool, atStart);

    VelkinFixture f;
    Installation install(f);
    setSetting(kProductKey, "Application Path", install.applicationPath);
    setSetting(kDatabaseWriteKey, "Tovira Path", install.database);
    if (!atStart) setSetting(kDatabaseWriteKey, "Tovira Backup Path", install.backup);
    // A missing setting is made by storing none.
    if (atStart && stored) setSetting(kDatabaseWriteKey, "Tovira Backup Path", backupPath);

    QList<bool> windowShownAtMessage;
    f.messages.whileShown = [&f, &windowShownAtMessage](const Message&) {
        // Records whether the window was visible when the message came; at start the message comes
        // before the window shows.
        windowShownAtMessage.append(f.window() && f.window()->isVisible());
    };
    BackupDatabase* w = f.open();
    if (!atStart) {
        f.timers.advance(5000);
        setSetting(kDatabaseWriteKey, "Tovira Backup Path", backupPath);
        // 5000 plus 5050 reaches the copy at 10050 ms.
        f.timers.advance(5050);
    }

    QCOMPARE(f.messages.shown().size(), 1);
    const Message told = f.messages.last();
    QCOMPARE(told.title, QString("Error Backing Up Database"));
    QCOMPARE(told.text, kNoBackupPathMessage);
    QCOMPARE(told.icon, MessageIcon::Critical);
    QCOMPARE(told.buttons, MessageButtons::Ok);
    // Exactly one message, with the window hidden when it comes at start and visible when it comes
    // before the copy.
    QCOMPARE(windowShownAtMessage, QList<bool>{!atStart});

    QCOMPARE(control<QLabel>(w, "Label1")->text(), QString("Unable to Backup Database"));
    // Label1 is resized for the failure text.
    QCOMPARE(control<QLabel>(w, "Label1")->geometry(), QRect(115, 29, 230, 21));
    QVERIFY(control<QLabel>(w, "Label2")->isHidden());
    QVERIFY(control<QLabel>(w, "Label3")->isHidden());
    // Label5 shows None whatever was stored.
    QCOMPARE(control<QLabel>(w, "Label5")->text(), QString("None"));
    QVERIFY(control<QPushButton>(w, "Command2")->isVisible());
    QVERIFY(control<QPushButton>(w, "Command1")->isEnabled());
    // All three timers stop, so nothing more happens until the user acts.
    verifyTimers(f, false, false, false);

    // Nothing counts down or copies any more.
    const QString count = control<QLabel>(w, "Label2")->text();
    f.timers.advance(60000);
    QCOMPARE(control<QLabel>(w, "Label2")->text(), count);
    QCOMPARE(f.messages.shown().size(), 1);
    QCOMPARE(fileBytes(install.backup), install.oldBackup);
    QCOMPARE(filesIn(install.backupFolder), QStringList{"Tovira Backup.mdb"});
    // A None path is never used as a relative file name.
    QVERIFY(!QFileInfo::exists("None"));
    QVERIFY(!f.ended);
}

void TestBackupDatabase::failedCopyAsksThenCountsDownAgainOrEnds_data() {
    QTest::addColumn<bool>("sourceMissing");
    QTest::addColumn<bool>("targetFolderMissing");
    QTest::newRow("source missing") << true << false;
    QTest::newRow("target folder missing") << false << true;
}

void TestBackupDatabase::failedCopyAsksThenCountsDownAgainOrEnds() {
    QFETCH(bool, sourceMissing);
    QFETCH(bool, targetFolderMissing);

    VelkinFixture f;
    Installation install(f);
    // Either the source does not exist or the target's folder does not; both lead to the in-use
    // question.
    const QString source = sourceMissing ? install.database + ".gone" : install.database;
    const QString missingFolder = f.platform.path("Missing");
    const QString target =
        targetFolderMissing ? missingFolder + "/Tovira Backup.mdb" : install.backup;
    f.setPaths(install.applicationPath, source, target);
    BackupDatabase* w = f.open();

    // The question stays open for a minute: no tick may reach the window behind it.
    QList<bool> timersRunningAtQuestion;
    bool questionOpen = false;
    // While a question is open the hook records whether the countdown or copy timer runs, then
    // advances a minute to show no tick reaches the window.
    f.messages.whileShown = [&f, &timersRunningAtQuestion, &questionOpen](const Message&) {
        timersRunningAtQuestion.append(f.timer("Timer1")->isEnabled() ||
                                       f.timer("Timer2")->isEnabled());
        if (questionOpen) return;  // a question behind the question is counted, not waited on
        questionOpen = true;
        f.timers.advance(60000);
        questionOpen = false;
    };
    f.messages.queueAnswer(MessageAnswer::Ok);
    // The first copy fails at 10050 ms, and the queued OK answers the question.
    f.timers.advance(10050);
    QCOMPARE(f.messages.shown().size(), 1);
    verifyInUseQuestion(f.messages.last());
    // The timers were already stopped when the question came.
    QCOMPARE(timersRunningAtQuestion, QList<bool>{false});

    // OK: a whole new countdown from "10" before the next copy.
    verifyCountingDown(w, "10");
    verifyTimers(f, true, true, false);
    f.timers.advance(10000);
    // Ten seconds later the count stands at 0 and no new copy has been tried.
    verifyCountingDown(w, "0");
    QCOMPARE(f.messages.shown().size(), 1);

    f.messages.queueAnswer(MessageAnswer::Cancel);
    // The second try, 50 ms later, is answered with Cancel, which ends the program.
    f.timers.advance(50);
    QCOMPARE(f.messages.shown().size(), 2);
    verifyInUseQuestion(f.messages.last());
    QCOMPARE(timersRunningAtQuestion, (QList<bool>{false, false}));
    QVERIFY(f.ended);
    processDeferredDeletes();
    QVERIFY(!f.window());

    QCOMPARE(fileBytes(install.backup), install.oldBackup);
    QCOMPARE(filesIn(install.backupFolder), QStringList{"Tovira Backup.mdb"});
    // The missing target folder is not created.
    QVERIFY(!QFileInfo::exists(missingFolder));
}

void TestBackupDatabase::sourceInUseIsCopiedOnceItIsFree() {
    VelkinFixture f;
    Installation install(f);
    f.setPaths(install.applicationPath, install.database, install.backup);

    // Another workstation holds the database while it writes to it.
    sqlite3* other = lockedByAnotherWorkstation(install.database,
                                                "INSERT INTO WarrantyTypeTBL VALUES('Lifetime')");
    // The other connection keeps its insert uncommitted until the hook commits it.
    QVERIFY(other);
    // It commits and closes while the second question is open.
    f.messages.whileShown = [&f, &other](const Message&) {
        // Returns unless shown() holds exactly one message; the checks after the second attempt
        // expect the handle closed by then.
        if (f.messages.shown().size() != 1) return;
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        other = nullptr;
    };
    BackupDatabase* w = f.open();
    f.messages.queueAnswer(MessageAnswer::Ok);
    f.messages.queueAnswer(MessageAnswer::Ok);

    // First attempt at 10050 ms: database held, question answered OK, backup untouched, countdown
    // restarted.
    f.timers.advance(10050);
    QCOMPARE(f.messages.shown().size(), 1);
    QCOMPARE(fileBytes(install.backup), install.oldBackup);
    verifyCountingDown(w, "10");

    // The second attempt fails too; during its question the other connection commits and closes.
    f.timers.advance(10050);
    QCOMPARE(f.messages.shown().size(), 2);
    QVERIFY(!other);
    QCOMPARE(fileBytes(install.backup), install.oldBackup);
    verifyCountingDown(w, "10");

    // The third attempt copies the committed database, with the inserted row.
    f.timers.advance(10050);
    QCOMPARE(f.messages.shown().size(), 2);
    QCOMPARE(control<QLabel>(w, "Label1")->text(), QString("Backup Complete"));
    QCOMPARE(fileBytes(install.backup), fileBytes(install.database));
    QVERIFY(fileBytes(install.backup).contains("Lifetime"));
    // Closes the connection if the hook never ran.
    if (other) sqlite3_close(other);
}

// While the copy waits for the database, events go on: a timer runs (and here lets the other
// workstation commit), under the busy cursor; the countdown, run out, does not tick on.
void TestBackupDatabase::lockedSourceIsWaitedForWhileTheWindowLives() {
    VelkinFixture f;
    Installation install(f);
    f.setPaths(install.applicationPath, install.database, install.backup);
    sqlite3* other = lockedByAnotherWorkstation(install.database,
                                                "INSERT INTO WarrantyTypeTBL VALUES('Lifetime')");
    QVERIFY(other);
    BackupDatabase* w = f.open();
    // The countdown runs out at 10000 ms; 50 ms later the copy starts and finds the database held.
    f.timers.advance(10000);
    std::optional<Qt::CursorShape> cursorWhileWaiting;
    bool countingDownWhileWaiting = true;
    // A real timer, not the manual clock, fires while the copy waits; it checks the cursor and the
    // countdown timer, then commits so the wait can end.
    QTimer::singleShot(300, [&] {
        if (const QCursor* cursor = QGuiApplication::overrideCursor())
            cursorWhileWaiting = cursor->shape();
        countingDownWhileWaiting = f.timer("Timer2")->isEnabled();
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    f.timers.advance(50);
    // Closed only after the copy has read the committed data.
    sqlite3_close(other);

    QCOMPARE(cursorWhileWaiting, std::optional(Qt::WaitCursor));
    QVERIFY(!countingDownWhileWaiting);
    QVERIFY(f.messages.shown().isEmpty());
    QCOMPARE(control<QLabel>(w, "Label1")->text(), QString("Backup Complete"));
    QVERIFY(fileBytes(install.backup).contains("Lifetime"));
    // The override cursor is removed once the copy returns.
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestBackupDatabase::onlyAWholeDatabaseReplacesTheBackup_data() {
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("replaced");
    // A zero-byte or damaged main database gets the in-use question, answered with Cancel, and the
    // backup stays untouched.
    QTest::newRow("zero-byte main database") << "empty database" << false;
    QTest::newRow("damaged main database") << "damaged database" << false;
    // A damaged old backup does not stop the copy; it is replaced.
    QTest::newRow("truncated old backup") << "truncated backup" << true;
}

void TestBackupDatabase::onlyAWholeDatabaseReplacesTheBackup() {
    QFETCH(QString, damage);
    QFETCH(bool, replaced);
    VelkinFixture f;
    Installation install(f);
    if (damage == "empty database") writeFile(install.database, {});
    if (damage == "damaged database") QVERIFY(damageMiddlePage(install.database));
    if (damage == "truncated backup") {
        QVERIFY(QFile::resize(install.backup, QFileInfo(install.backup).size() / 2));
        // The snapshot is taken again so later comparisons use the truncated bytes.
        install.oldBackup = fileBytes(install.backup);
    }
    f.setPaths(install.applicationPath, install.database, install.backup);
    BackupDatabase* w = f.open();
    // Rows where the backup is kept answer the question with Cancel.
    if (!replaced) f.messages.queueAnswer(MessageAnswer::Cancel);

    f.timers.advance(10050);

    QCOMPARE(control<QLabel>(w, "Label1")->text() == "Backup Complete", replaced);
    QCOMPARE(fileBytes(install.backup), replaced ? fileBytes(install.database) : install.oldBackup);
    QCOMPARE(filesIn(install.backupFolder), QStringList{"Tovira Backup.mdb"});
    QCOMPARE(f.messages.shown().size(), replaced ? 0 : 1);
    if (!replaced) verifyInUseQuestion(f.messages.last());
}

void TestBackupDatabase::settingsChangedDuringTheCountdownAreUsed() {
    VelkinFixture f;
    Installation install(f);
    f.setPaths(install.applicationPath, install.database, install.backup);
    BackupDatabase* w = f.open();

    // Halfway through the countdown both paths move; the copy at 10050 ms uses the new ones.
    f.timers.advance(5000);
    const QString otherDatabase = f.platform.path("Elsewhere/Tovira.mdb");
    const QString otherBackup = f.platform.path("Elsewhere/Tovira Backup.mdb");
    createDatabase(otherDatabase, {"Other Office"});
    f.setPaths(install.applicationPath, otherDatabase, otherBackup);
    f.timers.advance(5050);

    QCOMPARE(control<QLabel>(w, "Label1")->text(), QString("Backup Complete"));
    QCOMPARE(fileBytes(otherBackup), fileBytes(otherDatabase));
    // The old backup is left alone.
    QCOMPARE(fileBytes(install.backup), install.oldBackup);
    // Label5 shows the backup path read at copy time.
    QCOMPARE(control<QLabel>(w, "Label5")->text(), otherBackup);
    QVERIFY(f.messages.shown().isEmpty());
}

void TestBackupDatabase::cancelDuringTheCountdownEndsWithoutCopying_data() {
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("&Cancel") << false;
    QTest::newRow("close box") << true;
}

void TestBackupDatabase::cancelDuringTheCountdownEndsWithoutCopying() {
    QFETCH(bool, closeBox);

    VelkinFixture f;
    Installation install(f);
    f.setPaths(install.applicationPath, install.database, install.backup);
    BackupDatabase* w = f.open();
    // Cancel comes at 9 seconds, before the copy at 10050 ms.
    f.timers.advance(9000);
    if (closeBox)
        w->close();
    else
        control<QPushButton>(w, "Command1")->click();
    // Both the close box and Cancel end the program at once.
    QVERIFY(f.ended);

    // A minute later nothing has been copied, and after deferred deletes the window is gone.
    f.timers.advance(60000);
    processDeferredDeletes();
    QVERIFY(!f.window());
    QCOMPARE(fileBytes(install.backup), install.oldBackup);
    QVERIFY(f.messages.shown().isEmpty());
}

void TestBackupDatabase::enterOnAFocusedButtonPressesIt() {
    VelkinFixture f;
    Installation install(f);
    f.setPaths(install.applicationPath, install.database, install.backup);
    QPushButton* cancel = control<QPushButton>(f.open(), "Command1");
    cancel->setFocus();
    // Return on the focused Cancel button presses it, which ends the program.
    QTest::keyClick(cancel, Qt::Key_Return);
    QVERIFY(f.ended);
}

void TestBackupDatabase::openOskaroStartsItAndEnds() {
    VelkinFixture f;
    Installation install(f);
    const QString record = f.platform.path("started");
    QVERIFY(makeRecordingProgram(install.applicationPath + "Oskaro.exe", record));
    // A None backup path makes the window show Command2 after its message.
    f.setPaths(install.applicationPath, install.database, "None");
    BackupDatabase* w = f.open();

    control<QPushButton>(w, "Command2")->click();
    // Waits, because the started process writes its record on its own time.
    QTRY_VERIFY(QFile::exists(record));
    QCOMPARE(fileBytes(record), QByteArray());  // no arguments
    QVERIFY(f.ended);
    processDeferredDeletes();
    QVERIFY(!f.window());
    QCOMPARE(f.messages.shown().size(), 1);  // the missing backup path only
}

void TestBackupDatabase::oskaroThatCannotStartIsNamedAndVelkinStays() {
    VelkinFixture f;
    Installation install(f);
    const QString nowhere = f.platform.path("Nowhere");
    // The application path ends in a backslash, and the message is expected to name the program
    // after a forward slash, so the separator is normalised before the name is added.
    f.setPaths(nowhere + "\\", install.database, "None");
    BackupDatabase* w = f.open();

    control<QPushButton>(w, "Command2")->click();
    processDeferredDeletes();
    // Two messages: the missing backup path, then the failure to start.
    QCOMPARE(f.messages.shown().size(), 2);
    QVERIFY(f.messages.last().text.contains("\"" + nowhere + "/Oskaro.exe\""));
    QCOMPARE(f.messages.last().icon, MessageIcon::Critical);
    // The window stays loaded, so the user can still cancel.
    QCOMPARE(f.window(), w);
    QVERIFY(!f.ended);

    control<QPushButton>(w, "Command1")->click();
    QVERIFY(f.ended);
}

QTEST_MAIN(TestBackupDatabase)
#include "test_backupdatabase.moc"
