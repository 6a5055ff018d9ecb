/*
 * Exercises compactDatabaseFile, which rebuilds a SQLite file through a temporary copy, reports
 * progress through an optional callback, and returns a result with ok, inUse and error. init
 * builds a fresh database with many freed pages and records its full contents, and verifyCompacted
 * checks that afterwards only a smaller file with the same contents and no free pages remains.
 * Other processes, started through the sqlite3 shell, forked children or ChildHoldingDatabase,
 * test locking while the compaction runs. Further tests cover refusals, conversion from
 * write-ahead log mode, cleanup of leftovers, failures that must leave the folder byte for byte,
 * and kills at spread-out moments.
 */
#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <optional>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include "platform/data/Compaction.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestPlatform.h"

namespace {

// What the compacted database must still hold: every row of both tables, in order.
const QString kContents =
    "SELECT group_concat(x, ',') FROM (SELECT id || ':' || hex(payload) AS x FROM customers "
    "UNION ALL SELECT name FROM WarrantyTypeTBL)";

// Whether a separate program could take the write lock on the file at once.
bool writableByAnotherProcess(const QString& file) {
    // BEGIN IMMEDIATE takes the write lock and fails at once if another connection holds it,
    // because the shell sets no busy timeout. A busy lock, a failure to start the shell or a crash
    // all give false.
    QProcess sqlite;
    sqlite.start("sqlite3", {file, "BEGIN IMMEDIATE; COMMIT;"});
    return sqlite.waitForFinished() && sqlite.exitStatus() == QProcess::NormalExit &&
           sqlite.exitCode() == 0;
}

// Each value sets up one way the compaction must fail in failureLeavesTheDatabaseByteForByte.
enum class Failure { FullDisk, ReadOnlyFolder, StaleTemporaryFolder, DamagedDatabase, NoDatabase };

}  // namespace

// Needed so QTest can use Failure as a data column type.
Q_DECLARE_METATYPE(Failure)

class TestCompaction : public QObject {
    Q_OBJECT
private slots:
    void init();
    void compactsIntoASmallerFileWithTheSameData();
    void writersWaitWhileItCompacts();
    void aCommitWaitingForTheCompactionIsNeverLost();
    void refusedWhileAnotherProgramHoldsTheDatabase_data();
    void refusedWhileAnotherProgramHoldsTheDatabase();
    void aWalDatabaseBecomesOneRollbackJournalFile();
    void leftoversOfAKilledCompactionAreReplaced();
    void failureLeavesTheDatabaseByteForByte_data();
    void failureLeavesTheDatabaseByteForByte();
    void killedAtAnyMomentLeavesTheDatabaseWhole();

private:
    QString database() const { return m_platform->path("Tovira/Database/Tovira.mdb"); }
    QString temporary() const { return m_platform->path("Tovira/Database/temp.mdb"); }
    QString folder() const { return m_platform->path("Tovira/Database"); }
    void verifyCompacted(const QString& contents, qint64 sizeBefore);

    // Recreated in init, so each test function and each data row gets its own folder and database.
    std::unique_ptr<TestPlatform> m_platform;
    // Reference text of every row, taken right after init builds the database, that each
    // compaction must reproduce exactly.
    QString m_contents;
};

void TestCompaction::init() {
    m_platform = std::make_unique<TestPlatform>();
    QVERIFY(QDir().mkpath(folder()));
    // Rows of a kilobyte, most of them deleted again, leave free pages to compact away.
    writeFile(database(), {});
    // 6000 rows of 1000 random bytes are inserted, then every id not divisible by 3 is deleted.
    // This keeps 2000 rows and frees about two thirds of the pages for the compaction to remove.
    QVERIFY(executeSql(database(),
                       "CREATE TABLE customers(id INTEGER PRIMARY KEY, payload BLOB NOT NULL);"
                       "CREATE TABLE WarrantyTypeTBL(name TEXT NOT NULL);"
                       "INSERT INTO WarrantyTypeTBL VALUES('Five Year Parts'), ('Ten Year Labor');"
                       "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE "
                       "x < 6000) INSERT INTO customers SELECT x, randomblob(1000) FROM c;"
                       "DELETE FROM customers WHERE id % 3 <> 0;"));
    m_contents = queryTexts(database(), kContents).value(0);
    // An empty reference would let a compaction that loses everything pass the contents
    // comparison.
    QVERIFY(!m_contents.isEmpty());
}

// The database holds what it held, in a smaller file that passes the engine's full check, and
// nothing is left beside it.
void TestCompaction::verifyCompacted(const QString& contents, qint64 sizeBefore) {
    // No temporary copy, rollback journal, -wal or -shm file may remain beside the database.
    QCOMPARE(filesIn(folder()), QStringList{"Tovira.mdb"});
    QVERIFY(QFileInfo(database()).size() < sizeBefore);
    QCOMPARE(queryTexts(database(), "PRAGMA integrity_check"), QStringList{"ok"});
    QCOMPARE(queryTexts(database(), kContents).value(0), contents);
    // A free-page count of zero shows that the rebuild left no unused pages behind.
    QCOMPARE(queryTexts(database(), "PRAGMA freelist_count"), QStringList{"0"});
}

void TestCompaction::compactsIntoASmallerFileWithTheSameData() {
    const qint64 sizeBefore = QFileInfo(database()).size();
    QList<int> progress;
    const DatabaseFileResult result =
        compactDatabaseFile(database(), temporary(), [&](int percent) { progress << percent; });
    QVERIFY2(result.ok, qPrintable(result.error));
    verifyCompacted(m_contents, sizeBefore);
    // At least one report before the end, the last at 100 and never decreasing.
    QVERIFY(progress.size() > 1);
    QCOMPARE(progress.last(), 100);
    QVERIFY(std::is_sorted(progress.begin(), progress.end()));
}

void TestCompaction::writersWaitWhileItCompacts() {
    QList<bool> writable;
    const DatabaseFileResult result =
        compactDatabaseFile(database(), temporary(), [&](int percent) {
            // Probes only once, at the first report below 100, so exactly one lock check is made
            // while the compaction is under way.
            if (percent < 100 && writable.isEmpty())
                writable << writableByAnotherProcess(database());
        });
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(writable, QList<bool>{false});
    // Once the compaction returns, the lock is released and another process can write again.
    QVERIFY(writableByAnotherProcess(database()));
}

// Another program, its database open from before, commits while the compaction runs: the commit
// waits, and then either lands in the compacted database or fails, never into the old file.
void TestCompaction::aCommitWaitingForTheCompactionIsNeverLost() {
    // The parent writes one byte into this pipe at the first progress report to let the child try
    // its commit at that moment.
    int go[2];
    QCOMPARE(pipe(go), 0);
    const pid_t writer = forkChild([&] {
        // The child closes its copy of the write end, so if the parent closes the pipe without
        // writing, read returns 0 and the child exits with 2.
        close(go[1]);
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(database()).constData(), &db, SQLITE_OPEN_READWRITE,
                        nullptr);
        // A 20-second busy timeout makes the insert wait for the compaction's lock rather than
        // fail at once.
        sqlite3_busy_timeout(db, 20000);
        // Reading a table opens the file and loads its schema before the compaction starts, as an
        // already running program would have done.
        sqlite3_exec(db, "SELECT count(*) FROM WarrantyTypeTBL", nullptr, nullptr, nullptr);
        char byte = 0;
        if (read(go[0], &byte, 1) != 1) return 2;
        const int committed = sqlite3_exec(db, "INSERT INTO WarrantyTypeTBL VALUES('Lifetime')",
                                           nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return committed == SQLITE_OK ? 0 : 1;
    });
    close(go[0]);
    const DatabaseFileResult result = compactDatabaseFile(database(), temporary(), [&](int) {
        // After the first report the write end is set to -1, so later reports do nothing.
        if (go[1] < 0) return;
        QVERIFY(write(go[1], "x", 1) == 1);
        close(go[1]);
        go[1] = -1;
        usleep(100 * 1000);  // the writer meets the lock
    });
    QVERIFY2(result.ok, qPrintable(result.error));

    // Exit 0 means the insert committed; then the row must be in the compacted file. Any other
    // code means it must be absent.
    const bool committed = exitCodeOf(writer) == 0;
    const QStringList found =
        queryTexts(database(), "SELECT name FROM WarrantyTypeTBL WHERE name = 'Lifetime'");
    QCOMPARE(found.size(), committed ? 1 : 0);
}

void TestCompaction::refusedWhileAnotherProgramHoldsTheDatabase_data() {
    QTest::addColumn<QString>("journalMode");
    QTest::addColumn<QString>("statements");
    // Each row shows a different hold: a pending write, an exclusive lock, or a plain reader on a
    // write-ahead-log database.
    QTest::newRow("a write transaction") << "delete"
                                         << "BEGIN IMMEDIATE; DELETE FROM WarrantyTypeTBL;";
    QTest::newRow("an exclusive lock") << "delete"
                                       << "BEGIN EXCLUSIVE;";
    QTest::newRow("a write-ahead log open") << "wal"
                                            << "SELECT count(*) FROM customers;";
}

void TestCompaction::refusedWhileAnotherProgramHoldsTheDatabase() {
    QFETCH(QString, journalMode);
    QFETCH(QString, statements);
    // The journal mode is set before the child opens the file, so the WAL row's reader keeps the
    // log files open.
    QVERIFY(executeSql(database(), "PRAGMA journal_mode = " + journalMode));
    ChildHoldingDatabase other(database(), statements);
    QVERIFY(other.isHolding());
    // Snapshot of the folder, so the test can prove that a refused compaction creates and changes
    // nothing.
    const auto before = folderContents(folder());

    const DatabaseFileResult result = compactDatabaseFile(database(), temporary());

    QVERIFY(!result.ok);
    QVERIFY(result.inUse);
    QVERIFY2(result.error.contains("in use by another program"), qPrintable(result.error));
    QCOMPARE(folderContents(folder()), before);
    // The child must still end cleanly after the refusal, with exit code 0.
    QCOMPARE(other.release(), 0);
    QCOMPARE(queryTexts(database(), kContents).value(0), m_contents);
}

void TestCompaction::aWalDatabaseBecomesOneRollbackJournalFile() {
    // The inserted row is stored in the log file, so the compaction must carry over data that is
    // not yet in the main file.
    QVERIFY(executeSql(database(),
                       "PRAGMA journal_mode = WAL; INSERT INTO WarrantyTypeTBL "
                       "VALUES('Lifetime');"));
    const QString contents = queryTexts(database(), kContents).value(0);
    const qint64 sizeBefore = QFileInfo(database()).size();
    const DatabaseFileResult result = compactDatabaseFile(database(), temporary());
    QVERIFY2(result.ok, qPrintable(result.error));
    // Bytes 18 and 19 of a SQLite header are the write and read format versions; 1 and 1 mean
    // rollback journal mode, and 2 would mean WAL.
    QCOMPARE(fileBytes(database()).mid(18, 2), QByteArray("\x01\x01"));
    verifyCompacted(contents, sizeBefore);
}

void TestCompaction::leftoversOfAKilledCompactionAreReplaced() {
    // A junk temporary file and a junk journal beside it stand where a killed compaction left its
    // work. verifyCompacted then requires both to be gone.
    writeFile(temporary(), "half a compacted copy");
    writeFile(temporary() + "-journal", QByteArray(4096, '\x5a'));
    const qint64 sizeBefore = QFileInfo(database()).size();
    const DatabaseFileResult result = compactDatabaseFile(database(), temporary());
    QVERIFY2(result.ok, qPrintable(result.error));
    verifyCompacted(m_contents, sizeBefore);
}

void TestCompaction::failureLeavesTheDatabaseByteForByte_data() {
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<QString>("cause");
    // The cause is the text the error must contain; "File too large" is the system's message for
    // exceeding the file size limit.
    QTest::newRow("full disk") << Failure::FullDisk << "File too large";
    QTest::newRow("read-only folder") << Failure::ReadOnlyFolder << "temp.mdb";
    QTest::newRow("stale temporary file that cannot be replaced")
        << Failure::StaleTemporaryFolder << "cannot be replaced";
    QTest::newRow("damaged database") << Failure::DamagedDatabase << "database file is damaged";
    QTest::newRow("no database") << Failure::NoDatabase << "not a database";
}

void TestCompaction::failureLeavesTheDatabaseByteForByte() {
    QFETCH(Failure, failure);
    QFETCH(QString, cause);
    std::optional<ReadOnlyFolder> readOnly;
    // The folder is made read-only only for this row; the row is skipped when the process can
    // still write there, as root can.
    if (failure == Failure::ReadOnlyFolder && !readOnly.emplace(folder()).isReadOnly())
        QSKIP("this file system cannot make a folder read-only for root");
    if (failure == Failure::StaleTemporaryFolder) {
        // The temporary path is made a folder holding a file, so no file can be created there, and
        // the file inside must survive.
        QVERIFY(QDir().mkpath(temporary()));
        writeFile(temporary() + "/left by someone", "keep");
    }
    if (failure == Failure::DamagedDatabase) QVERIFY(damageMiddlePage(database()));
    // 8192 bytes of 'x' carry no SQLite header.
    if (failure == Failure::NoDatabase) writeFile(database(), QByteArray(8192, 'x'));
    const auto before = folderContents(folder());

    const auto compact = [&] {
        const DatabaseFileResult result = compactDatabaseFile(database(), temporary());
        // Returns 0 only for a failure that is not reported as in use and whose message names the
        // expected cause. The result is an int so it can also serve as a child's exit code.
        return !result.ok && !result.inUse && result.error.contains(cause) ? 0 : 1;
    };
    // Each file the child writes may hold 1 MiB, less than the compacted copy.
    const int failedAsExpected =
        failure == Failure::FullDisk ? runWithFileSizeLimit(1024 * 1024, compact) : compact();

    QCOMPARE(failedAsExpected, 0);
    // Whatever went wrong, the folder must hold the same files with the same bytes as before.
    QCOMPARE(folderContents(folder()), before);
}

// A child compacts the database and is killed at moments spread over a compaction's length;
// after each kill the database holds all it held, and the next compaction tidies up.
void TestCompaction::killedAtAnyMomentLeavesTheDatabaseWhole() {
    QElapsedTimer clock;
    clock.start();
    // A first full compaction in a child measures how long one takes, with at least 20 ms assumed.
    QCOMPARE(exitCodeOf(forkChild(
                 [&] { return compactDatabaseFile(database(), temporary()).ok ? 0 : 1; })),
             0);
    const qint64 length = std::max<qint64>(clock.elapsed(), 20);
    constexpr int kKills = 12;
    for (int kill = 0; kill < kKills; ++kill) {
        const pid_t child =
            forkChild([&] { return compactDatabaseFile(database(), temporary()).ok ? 0 : 1; });
        // Kill k comes after length·k/12. For a 600 ms compaction, that is 0, 50, 100 and so on up
        // to 550 ms, so the first kill comes before any work.
        usleep(useconds_t(length * 1000 * kill / kKills));
        ::kill(child, SIGKILL);
        // Rules out only a child that ran to its end and reported failure with 1.
        QVERIFY(exitCodeOf(child) <= 0);
        QCOMPARE(queryTexts(database(), "PRAGMA integrity_check"), QStringList{"ok"});
        QCOMPARE(queryTexts(database(), kContents).value(0), m_contents);
    }
    // A child may already have finished a compaction, leaving nothing more to shrink. Adding 1
    // lets an equal size pass the strictly-smaller check.
    const qint64 sizeBefore = QFileInfo(database()).size() + 1;
    const DatabaseFileResult result = compactDatabaseFile(database(), temporary());
    QVERIFY2(result.ok, qPrintable(result.error));
    verifyCompacted(m_contents, sizeBefore);
}

QTEST_GUILESS_MAIN(TestCompaction)
#include "test_compaction.moc"
