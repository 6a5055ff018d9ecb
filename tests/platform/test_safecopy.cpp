/*
 * Tests copyDatabaseFile, which replaces a target file with a copy of an SQLite database, using a
 * fresh folder that init() builds for each test row and comparing folder contents, file bytes and
 * query results before and after each copy. The helpers here drive the engine directly: runSql for
 * one-off queries, createDatabase and addFiller for databases of a chosen size, and
 * writeBatchesUntilClosed as a forked writer that stops when a pipe is closed. A failing copy must
 * leave the folder exactly as it was. A successful one must leave the new target and nothing else
 * beside it.
 */
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <optional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "platform/data/SafeCopy.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestPlatform.h"

namespace {

// Runs statements on a database file, creating it when missing; returns the first column of the
// last row that the statements produced.
QString runSql(const QString& file, const QString& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(file).constData(), &db);
    // The ten-second busy timeout lets a query wait out another connection's lock instead of
    // failing at once, which matters while the forked writer is committing.
    sqlite3_busy_timeout(db, 10000);
    QString last;
    // Called once per result row, so each row overwrites the previous one and only the last row's
    // first column is returned; statements that yield no rows leave it empty.
    const auto keepLast = [](void* target, int, char** values, char**) {
        *static_cast<QString*>(target) = QString::fromUtf8(values[0]);
        return 0;
    };
    // A statement that fails ends the run, and whatever value was kept so far is returned.
    sqlite3_exec(db, sql.toUtf8().constData(), keepLast, &last, nullptr);
    sqlite3_close(db);
    return last;
}

// Adds rows of a kilobyte to give the file some megabytes.
void addFiller(const QString& file, int rows) {
    // Each row holds a 1000-byte random blob, so 4000 rows add about 4 MB. The recursive CTE
    // counts x from 1 to rows, giving one insert per value, and synchronous=OFF skips syncing to
    // keep setup fast.
    runSql(file, QStringLiteral("PRAGMA synchronous=OFF;"
                                "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c "
                                "WHERE x < %1) INSERT INTO filler SELECT randomblob(1000) FROM c;")
                     .arg(rows));
}

// The tables the copies are checked with, ahead of the filler in the file.
void createDatabase(const QString& file, int fillerRows) {
    // totals holds exactly one row, starting at 0. writeBatchesUntilClosed raises it by 10 with
    // each batch of ten rows, so in any whole-transaction state it equals the number of rows.
    runSql(file, QStringLiteral("PRAGMA synchronous=OFF; BEGIN;"
                                "CREATE TABLE rows(batch INTEGER NOT NULL, payload BLOB);"
                                "CREATE INDEX rows_batch ON rows(batch);"
                                "CREATE TABLE totals(n INTEGER NOT NULL);"
                                "INSERT INTO totals VALUES(0);"
                                "CREATE TABLE filler(payload BLOB); COMMIT;"));
    addFiller(file, fillerRows);
}

// Commits batches of ten rows, each with the running total, until the pipe is closed.
int writeBatchesUntilClosed(const QString& file, int stopPipe) {
    sqlite3* db = nullptr;
    // The return value becomes the child's exit code: 2 when the open fails and 0 on a normal
    // stop, which the test checks.
    if (sqlite3_open(QFile::encodeName(file).constData(), &db) != SQLITE_OK) return 2;
    sqlite3_busy_timeout(db, 60000);
    sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    // Nonblocking, read returns -1 while the pipe is open and empty, and 0 once every write end is
    // closed. The loop therefore runs until the parent closes its end, provided the child has
    // already closed its own inherited copy.
    fcntl(stopPipe, F_SETFL, O_NONBLOCK);
    char byte = 0;
    for (int batch = 1; read(stopPipe, &byte, 1) < 0; ++batch) {
        // The ten rows tagged with the batch number and the +10 on totals commit together. A copy
        // that holds only whole transactions therefore has exactly ten rows per batch and a total
        // equal to the row count.
        const QByteArray sql = QStringLiteral(
                                   "BEGIN IMMEDIATE; INSERT INTO rows SELECT %1, randomblob(1500) "
                                   "FROM (VALUES(1),(2),(3),(4),(5),(6),(7),(8),(9),(10));"
                                   "UPDATE totals SET n = n + 10; COMMIT;")
                                   .arg(batch)
                                   .toUtf8();
        // A batch that fails, for example after running out of busy time, is rolled back so that
        // no half batch stays open on this connection.
        if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        usleep(1000);  // lets the file grow slowly enough to check every copy quickly
    }
    sqlite3_close(db);
    return 0;
}

// What a copy case starts from, besides the database and its old backup.
enum class CopyCase {
    ZeroByteSource,
    DamagedSource,
    TruncatedTarget,
    WalSourceCopiedTwiceBefore,
    LinkedTarget,
    TargetHeldByAnotherConnection,
    LeftoverOfAKilledCopy,
};

// The hidden temporary files beside a file, as a replacement of it names them.
QStringList temporaryFilesBeside(const QString& file) {
    // For a target backup.mdb this matches names like .backup.mdb.<anything>.tmp. QDir::Hidden is
    // needed because the leading dot makes them hidden.
    const QFileInfo info(file);
    return QDir(info.path())
        .entryList({"." + info.fileName() + ".*.tmp"}, QDir::Files | QDir::Hidden);
}

// Kills a copy with SIGKILL once its temporary file is complete, while it waits for the target
// that another program holds: what is left is a full-size hidden temporary file.
void killCopyHalfWay(const QString& source, const QString& target) {
    // The holder keeps its exclusive lock until this function returns, which is after the copier
    // has been killed.
    const ChildHoldingDatabase holder(target, "BEGIN EXCLUSIVE");
    QVERIFY(holder.isHolding());
    const pid_t copier = forkChild([&] { return copyDatabaseFile(source, target).ok ? 0 : 1; });
    const QString folder = QFileInfo(target).path();
    const qint64 size = QFileInfo(source).size();
    // Polls until exactly one temporary file exists and it has the source's full size, which shows
    // the copier has finished writing it.
    QTRY_VERIFY(temporaryFilesBeside(target).size() == 1 &&
                QFileInfo(folder + "/" + temporaryFilesBeside(target).constFirst()).size() == size);
    // SIGKILL gives the copier no chance to remove its temporary file. The test expects -1 here,
    // not the 0 or 1 the lambda would return on its own.
    kill(copier, SIGKILL);
    QCOMPARE(exitCodeOf(copier), -1);
}

}  // namespace

// Registers CopyCase with Qt's meta-type system, which QTest::addColumn<CopyCase> and QFETCH need.
Q_DECLARE_METATYPE(CopyCase)

class TestSafeCopy : public QObject {
    Q_OBJECT

private slots:
    void init();
    void replacesTargetWithExactCopy_data();
    void replacesTargetWithExactCopy();
    void failsWithoutTouchingAnything_data();
    void failsWithoutTouchingAnything();
    void interruptedCopyKeepsPreviousBackup();
    void transactionLeftInOldBackupNeverReachesCopy();
    void copyDuringWritesHoldsWholeTransactions_data();
    void copyDuringWritesHoldsWholeTransactions();
    void copyLeavesOtherConnectionsLocksInPlace();
    void copyCases_data();
    void copyCases();

private:
    // Sets up a copy case and names the target to copy to.
    void prepare(CopyCase copyCase, QString* target);
    void verifyWholeNewCopy(const QString& target);

    // Every path lies inside the temporary folder that init() makes anew for each test row.
    QString path(const QString& relative) const { return m_dir->filePath(relative); }
    QString source() const { return path("Database/Tovira.mdb"); }
    QString oldBackup() const { return path("Backup/Tovira-backup.mdb"); }

    // Reassigned in each init(), which deletes the previous folder along with everything the last
    // row left in it.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSafeCopy::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir(m_dir->path()).mkpath("Database") && QDir(m_dir->path()).mkpath("Backup"));
    // About 4 MB of filler for the source and 1.5 MB for the old backup, so the two differ in size
    // and content. interruptedCopyKeepsPreviousBackup relies on the source exceeding 2 MiB.
    createDatabase(source(), 4000);
    createDatabase(oldBackup(), 1500);
    // notes.txt serves both as a source and as a target that is not a database.
    writeFile(path("notes.txt"), "not a database\n");
    // hardlink.mdb shares the source's inode, for the same-file row where comparing paths alone
    // would not show the match.
    QCOMPARE(::link(QFile::encodeName(source()).constData(),
                    QFile::encodeName(path("Database/hardlink.mdb")).constData()),
             0);
}

void TestSafeCopy::replacesTargetWithExactCopy_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("backslashes");
    QTest::newRow("old backup") << "Backup/Tovira-backup.mdb" << false;
    QTest::newRow("no backup yet") << "Backup/new.mdb" << false;
    QTest::newRow("file that is no database") << "notes.txt" << false;
    QTest::newRow("paths with backslashes") << "Backup/Tovira-backup.mdb" << true;
}

void TestSafeCopy::replacesTargetWithExactCopy() {
    QFETCH(QString, target);
    QFETCH(bool, backslashes);
    // The expected contents are the folder as it stands, with only the target's entry set to the
    // source bytes. Any leftover temporary file or journal, or any change to another file, fails
    // the comparison.
    auto expected = folderContents(m_dir->path());
    const QByteArray database = fileBytes(source());
    expected.insert(target, database);
    // With backslashes, every '/' in both paths becomes '\\'. The copy must accept
    // backslash-separated paths and still act on the same files.
    const auto spelled = [&](QString file) { return backslashes ? file.replace('/', '\\') : file; };

    const DatabaseFileResult result = copyDatabaseFile(spelled(source()), spelled(path(target)));

    QVERIFY2(result.ok, qPrintable(result.error));
    QVERIFY(result.error.isEmpty());
    QCOMPARE(folderContents(m_dir->path()), expected);
}

void TestSafeCopy::failsWithoutTouchingAnything_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("lockedFile");
    QTest::addColumn<QString>("cause");
    const QString backup = "Backup/Tovira-backup.mdb";
    QTest::newRow("source missing") << "Database/missing.mdb" << backup << ""
                                    << "cannot be found (No such file or directory)";
    QTest::newRow("source not a database") << "notes.txt" << backup << ""
                                           << "not a database";
    QTest::newRow("source is a folder") << "Database" << backup << ""
                                        << "names a folder";
    QTest::newRow("source locked") << "Database/Tovira.mdb" << backup << "Database/Tovira.mdb"
                                   << "in use by another program";
    // An empty "to" becomes a null target in the test.
    QTest::newRow("target empty") << "Database/Tovira.mdb"
                                  << ""
                                  << ""
                                  << "no target file";
    // The '=' prefix passes these targets as written, three spaces and a bare file name, and
    // neither is a full path.
    QTest::newRow("target blank") << "Database/Tovira.mdb"
                                  << "=   "
                                  << ""
                                  << "not a full path";
    QTest::newRow("target relative") << "Database/Tovira.mdb"
                                     << "=Tovira.mdb"
                                     << ""
                                     << "not a full path";
    QTest::newRow("target folder missing") << "Database/Tovira.mdb"
                                           << "Missing/Tovira.mdb"
                                           << ""
                                           << "No such file or directory";
    // Root writes into read-only folders; a regular file in the path stops everyone.
    QTest::newRow("target folder unwritable") << "Database/Tovira.mdb"
                                              << "notes.txt/Tovira.mdb"
                                              << ""
                                              << "Not a directory";
    QTest::newRow("target is a folder") << "Database/Tovira.mdb"
                                        << "Backup"
                                        << ""
                                        << "names a folder";
    // Here the locked file is the target itself.
    QTest::newRow("target in use")
        << "Database/Tovira.mdb" << backup << backup << "target file is in use by another program";
    // Names the source through another folder, so only resolving the path shows that it is the
    // same file.
    QTest::newRow("same file, other spelling") << "Database/Tovira.mdb"
                                               << "Backup/../Database/Tovira.mdb"
                                               << ""
                                               << "same file";
    QTest::newRow("same file, hard link") << "Database/Tovira.mdb"
                                          << "Database/hardlink.mdb"
                                          << ""
                                          << "same file";
}

void TestSafeCopy::failsWithoutTouchingAnything() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, lockedFile);
    QFETCH(QString, cause);
    const auto before = folderContents(m_dir->path());
    // A target written "=name" is given as it stands, not inside the test folder.
    const QString target = to.isEmpty() ? QString() : to.startsWith('=') ? to.mid(1) : path(to);

    // When a file is named, this process holds an exclusive transaction on it throughout the copy.
    // sqlite3_close on a null handle, when nothing was locked, does nothing.
    sqlite3* locker = nullptr;
    if (!lockedFile.isEmpty()) {
        QCOMPARE(sqlite3_open(QFile::encodeName(path(lockedFile)).constData(), &locker), SQLITE_OK);
        QCOMPARE(sqlite3_exec(locker, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    const DatabaseFileResult result = copyDatabaseFile(path(from), target);
    sqlite3_close(locker);

    QVERIFY(!result.ok);
    QVERIFY2(result.error.contains(cause), qPrintable(result.error));
    // Every error message must name the source path, even when the cause lies with the target.
    QVERIFY2(result.error.contains(path(from)), qPrintable(result.error));
    QCOMPARE(folderContents(m_dir->path()), before);
}

void TestSafeCopy::interruptedCopyKeepsPreviousBackup() {
    const auto before = folderContents(m_dir->path());
    // The source is over 2 MiB, so the copy must cross the 1 MiB limit.
    QVERIFY(fileBytes(source()).size() > 2 * 1024 * 1024);

    // The child may write 1 MiB per file; the next write fails as on a full disk.
    const int exitCode = runWithFileSizeLimit(1024 * 1024, [&] {
        const DatabaseFileResult result = copyDatabaseFile(source(), oldBackup());
        // Returns 0 only when the copy itself reports the size-limit error. The exit code carries
        // that verdict out of the child.
        return !result.ok && result.error.contains("File too large") ? 0 : 1;
    });

    QCOMPARE(exitCode, 0);
    // An unchanged folder means the old backup is intact and the partial temporary file is gone.
    QCOMPARE(folderContents(m_dir->path()), before);
}

void TestSafeCopy::transactionLeftInOldBackupNeverReachesCopy() {
    // A program dies mid-transaction after spilling changed pages into the old backup.
    const pid_t child = forkChild([&] {
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(oldBackup()).constData(), &db);
        sqlite3_exec(db,
                     "PRAGMA cache_size=10; BEGIN; UPDATE filler SET payload = randomblob(1000);",
                     nullptr, nullptr, nullptr);
        return 0;
    });
    QCOMPARE(exitCodeOf(child), 0);
    // A non-empty journal shows that the spill happened.
    QVERIFY(QFileInfo(oldBackup() + "-journal").size() > 0);

    const DatabaseFileResult result = copyDatabaseFile(source(), oldBackup());

    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(runSql(oldBackup(), "PRAGMA integrity_check"), QString("ok"));
    QVERIFY(!QFile::exists(oldBackup() + "-journal"));
    // The integrity check above opened the copy, so byte equality here shows that no old journal
    // was played back over it.
    QVERIFY(fileBytes(oldBackup()) == fileBytes(source()));
}

void TestSafeCopy::copyDuringWritesHoldsWholeTransactions_data() {
    QTest::addColumn<QString>("journalMode");
    QTest::newRow("rollback journal") << "delete";
    QTest::newRow("write-ahead log") << "wal";
}

void TestSafeCopy::copyDuringWritesHoldsWholeTransactions() {
    QFETCH(QString, journalMode);
    // Many pieces to read, between which a copy without a lock would see commits.
    addFiller(source(), 8000);
    QCOMPARE(runSql(source(), "PRAGMA journal_mode=" + journalMode), journalMode);
    int stopPipe[2];
    QCOMPARE(pipe(stopPipe), 0);
    // The child closes the write end it inherited, so the parent's close after the copies is the
    // last one and ends the child's loop.
    const pid_t writer = forkChild([&] {
        close(stopPipe[1]);
        return writeBatchesUntilClosed(source(), stopPipe[0]);
    });
    close(stopPipe[0]);
    // Waits for at least ten committed batches before taking any copy.
    QTRY_VERIFY(runSql(source(), "SELECT n FROM totals").toInt() >= 100);

    QList<int> totals;
    // Takes ten copies while the writer commits. Each must have exactly ten rows in every batch
    // and a row count equal to totals.n, which fails if a copy caught part of a commit.
    for (int copy = 0; copy < 10; ++copy) {
        const DatabaseFileResult result = copyDatabaseFile(source(), oldBackup());
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(runSql(oldBackup(), "PRAGMA integrity_check"), QString("ok"));
        QCOMPARE(runSql(oldBackup(),
                        "SELECT count(*) FROM (SELECT batch FROM rows GROUP BY batch "
                        "HAVING count(*) <> 10)"),
                 QString("0"));
        const QString total = runSql(oldBackup(), "SELECT n FROM totals");
        QCOMPARE(runSql(oldBackup(), "SELECT count(*) FROM rows"), total);
        totals.append(total.toInt());
    }
    // Closing the last write end makes the writer's read return 0, which stops its loop.
    close(stopPipe[1]);

    QCOMPARE(exitCodeOf(writer), 0);
    QVERIFY2(totals.last() > totals.first(), "the writer committed while the copies were taken");
}

namespace {

// Whether a separate program could take the write lock on the file at once. (A forked child
// would share this process's view of the engine's locks, so a fresh program is asked.)
bool writableByAnotherProcess(const QString& file) {
    QProcess sqlite;
    // sqlite3 here is the engine's command-line program, run with the file and a statement list.
    // It exits with 0 only when both statements succeed.
    sqlite.start("sqlite3", {file, "BEGIN EXCLUSIVE; COMMIT;"});
    return sqlite.waitForFinished() && sqlite.exitStatus() == QProcess::NormalExit &&
           sqlite.exitCode() == 0;
}

}  // namespace

// A copy must not drop the locks that another connection of this program holds on the file.
void TestSafeCopy::copyLeavesOtherConnectionsLocksInPlace() {
    sqlite3* reader = nullptr;
    QCOMPARE(sqlite3_open_v2(QFile::encodeName(source()).constData(), &reader, SQLITE_OPEN_READONLY,
                             nullptr),
             SQLITE_OK);
    QCOMPARE(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM rows;", nullptr, nullptr, nullptr),
             SQLITE_OK);
    // The reader's open read transaction holds a shared lock, so another program cannot take an
    // exclusive one before the copy.
    QVERIFY(!writableByAnotherProcess(source()));

    const DatabaseFileResult result = copyDatabaseFile(source(), oldBackup());
    QVERIFY2(result.ok, qPrintable(result.error));
    // POSIX record locks belong to the process. A copy that opened and then closed its own
    // descriptor of the source would drop the reader's lock as well, and the file would then test
    // as writable.
    QVERIFY(!writableByAnotherProcess(source()));

    sqlite3_exec(reader, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(reader);
    // Once the reader's transaction ends, the file is writable again, which shows the check can
    // return true.
    QVERIFY(writableByAnotherProcess(source()));
}

void TestSafeCopy::copyCases_data() {
    QTest::addColumn<CopyCase>("copyCase");
    QTest::addColumn<QString>("failure");  // empty: the target is a whole new copy
    QTest::newRow("zero-byte source") << CopyCase::ZeroByteSource << "holds no tables";
    QTest::newRow("damaged source") << CopyCase::DamagedSource << "database file is damaged";
    QTest::newRow("truncated target") << CopyCase::TruncatedTarget << "";
    QTest::newRow("WAL source, third copy") << CopyCase::WalSourceCopiedTwiceBefore << "";
    QTest::newRow("linked target") << CopyCase::LinkedTarget << "";
    QTest::newRow("target held by another connection")
        << CopyCase::TargetHeldByAnotherConnection << "target file is in use by another program";
    QTest::newRow("leftover of a killed copy") << CopyCase::LeftoverOfAKilledCopy << "";
}

void TestSafeCopy::copyCases() {
    QFETCH(CopyCase, copyCase);
    QFETCH(QString, failure);
    QString target = oldBackup();
    prepare(copyCase, &target);
    // A failed QVERIFY inside prepare returns only from prepare, so this stops the row before the
    // copy runs.
    if (QTest::currentTestFailed()) return;
    // Taken after preparation, so a failing copy must leave exactly the prepared state.
    const auto before = folderContents(m_dir->path());

    std::optional<ChildHoldingDatabase> holder;
    if (copyCase == CopyCase::TargetHeldByAnotherConnection) {
        // The holder keeps an exclusive transaction on the target throughout the copy. It is
        // released right after the copy, before the results are checked.
        holder.emplace(target, "BEGIN EXCLUSIVE");
        QVERIFY(holder->isHolding());
    }
    const DatabaseFileResult result = copyDatabaseFile(source(), target);
    holder.reset();

    if (failure.isEmpty()) {
        QVERIFY2(result.ok, qPrintable(result.error));
        verifyWholeNewCopy(target);
    } else {
        QVERIFY(!result.ok);
        QVERIFY2(result.error.contains(failure), qPrintable(result.error));
        // inUse must be set only when the target is held, not when the source is empty or damaged.
        QCOMPARE(result.inUse, copyCase == CopyCase::TargetHeldByAnotherConnection);
        QCOMPARE(folderContents(m_dir->path()), before);
    }
}

void TestSafeCopy::prepare(CopyCase copyCase, QString* target) {
    switch (copyCase) {
        case CopyCase::ZeroByteSource:
            // A zero-byte file, which the engine opens as a database with no tables.
            writeFile(source(), {});
            break;
        case CopyCase::DamagedSource:
            QVERIFY(damageMiddlePage(source()));
            break;
        case CopyCase::TruncatedTarget:
            // Halves the old backup, so the target is not a valid database when the copy starts.
            QVERIFY(QFile::resize(oldBackup(), QFileInfo(oldBackup()).size() / 2));
            break;
        case CopyCase::WalSourceCopiedTwiceBefore:
            // Switches the source to WAL. The two copies made here mean the tested copy replaces a
            // target that earlier copies already wrote.
            QCOMPARE(runSql(source(), "PRAGMA journal_mode=WAL"), QString("wal"));
            for (int copy = 0; copy < 2; ++copy)
                QVERIFY(copyDatabaseFile(source(), oldBackup()).ok);
            break;
        case CopyCase::LinkedTarget:
            *target = path("Backup/linked.mdb");
            QVERIFY(QFile::link(oldBackup(), *target));
            break;
        case CopyCase::TargetHeldByAnotherConnection:
            break;
        case CopyCase::LeftoverOfAKilledCopy:
            // Leaves one full-size temporary file beside the old backup. verifyWholeNewCopy
            // accepts no extra file in Backup, so the successful copy must not leave it there.
            killCopyHalfWay(source(), oldBackup());
            QCOMPARE(temporaryFilesBeside(oldBackup()).size(), 1);
            break;
    }
}

// The file the target names holds the source's rows as a rollback-journal database that passes
// the engine's full check, and nothing else lies beside it.
void TestSafeCopy::verifyWholeNewCopy(const QString& target) {
    // Only the LinkedTarget case names a target other than the old backup. The queries below read
    // the old backup, which in that case is the file behind the link.
    const bool linked = target != oldBackup();
    QCOMPARE(QFileInfo(target).isSymLink(), linked);
    const QStringList expectedFiles =
        linked ? QStringList{"Tovira-backup.mdb", "linked.mdb"} : QStringList{"Tovira-backup.mdb"};
    QCOMPARE(filesIn(path("Backup")), expectedFiles);
    const QByteArray header = fileBytes(oldBackup()).left(20);
    // Bytes 18 and 19 are the file-format version bytes of the engine's header, which is where a
    // copy still in WAL mode would differ.
    QCOMPARE(header.mid(18, 2), QByteArray("\x01\x01"));
    QCOMPARE(runSql(oldBackup(), "PRAGMA integrity_check"), QString("ok"));
    // The filler count and the running total must match the source's.
    for (const char* count : {"SELECT count(*) FROM filler", "SELECT n FROM totals"})
        QCOMPARE(runSql(oldBackup(), count), runSql(source(), count));
    // Checked again after the queries have opened the copy, so any file that opening it leaves
    // behind also fails the test.
    QCOMPARE(filesIn(path("Backup")), expectedFiles);
}

// QTEST_GUILESS_MAIN builds a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestSafeCopy)
#include "test_safecopy.moc"
