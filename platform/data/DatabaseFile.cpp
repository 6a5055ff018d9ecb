#include "platform/data/DatabaseFile.h"

#include <sqlite3.h>

#include <system_error>
#include <thread>

#include <QFile>
#include <QFileInfo>

#include "platform/data/LockWait.h"
#include "platform/os/Paths.h"

namespace databasefile {

namespace {

// Long enough for another program to finish a commit, short enough for a window that waits.
constexpr int kBusyTimeoutMs = 3000;

QString lastMessage(sqlite3* db) { return QString::fromUtf8(sqlite3_errmsg(db)); }

}  // namespace

void DatabaseCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

QString quoted(const QString& path) { return QStringLiteral("\"%1\"").arg(path); }

Cause openDatabase(const QString& path, int flags, const QString& what, Database* database) {
    sqlite3* db = nullptr;
    const int opened = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    // The handle is kept before the status is looked at, since the engine can hand one back even
    // when opening fails; the reset below then closes it.
    database->reset(db);
    if (opened != SQLITE_OK) {
        // With no handle at all, the text comes from the status code.
        const QString message = db ? lastMessage(db) : QString(sqlite3_errstr(opened));
        database->reset();
        return QStringLiteral("%1 cannot be opened (%2)").arg(what, message);
    }
    waitForLocksHandlingEvents(db, kBusyTimeoutMs);
    return {};
}

bool isBusy(sqlite3* db) {
    const int code = sqlite3_errcode(db);
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

// The inUse flag is carried through resultOf, so a caller can tell a busy file from a broken one.
Cause databaseFailure(sqlite3* db, const QString& what) {
    if (isBusy(db))
        return {QStringLiteral("%1 is in use by another program (%2)").arg(what, lastMessage(db)),
                true};
    return QStringLiteral("%1 cannot be read (%2)").arg(what, lastMessage(db));
}

Cause execute(sqlite3* db, const char* sql, const QString& what) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return {};
    return databaseFailure(db, what);
}

Cause queryFirst(sqlite3* db, const char* sql, const QString& what, QString* value) {
    sqlite3_stmt* statement = nullptr;
    int stepped = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (stepped == SQLITE_OK) stepped = sqlite3_step(statement);
    // Only the first column of the first row is read; without a row the value stays untouched and
    // the failure is described from the connection's last error.
    if (stepped == SQLITE_ROW)
        *value =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    return stepped == SQLITE_ROW ? Cause() : databaseFailure(db, what);
}

Cause checkHoldsTables(const QString& path, const QString& what) {
    Database database;
    if (Cause cause = openDatabase(path, SQLITE_OPEN_READONLY, what, &database); !cause.isEmpty())
        return cause;
    sqlite3* db = database.get();
    QString tables;
    if (!queryFirst(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table'", what, &tables)
             .isEmpty()) {
        if (isBusy(db)) return databaseFailure(db, what);
        return QStringLiteral("%1 is no whole database (%2)").arg(what, lastMessage(db));
    }
    // A count of "0" means the file opened but holds no tables.
    if (tables.toLongLong() > 0) return {};
    return QStringLiteral("%1 is empty: it holds no tables").arg(what);
}

namespace {

// Inner quotes are doubled: a"b becomes "a""b".
QString quotedName(QString name) { return '"' + name.replace('"', "\"\"") + '"'; }

// A count of the rows of each table and of the entries of each index, each read from that b-tree
// alone, as the schema lists them.
QList<QByteArray> countsOfEachTree(sqlite3* db, const QString& what, Cause* failure) {
    sqlite3_stmt* statement = nullptr;
    QList<QByteArray> counts;
    // Views and triggers have root page 0 and own no tree, so they are left out.
    int stepped =
        sqlite3_prepare_v2(db, "SELECT type, name, tbl_name FROM sqlite_schema WHERE rootpage > 0",
                           -1, &statement, nullptr);
    if (stepped == SQLITE_OK) stepped = sqlite3_step(statement);
    for (; stepped == SQLITE_ROW; stepped = sqlite3_step(statement)) {
        const auto column = [statement](int index) {
            return QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(statement, index)));
        };
        const QString table = quotedName(column(2));
        // INDEXED BY makes the count walk that index, and NOT INDEXED makes it walk the table's
        // own tree; for an index, tbl_name names the table it belongs to.
        counts << (column(0) == QStringLiteral("index")
                       ? QStringLiteral("SELECT count(*) FROM %1 INDEXED BY %2")
                             .arg(table, quotedName(column(1)))
                       : QStringLiteral("SELECT count(*) FROM %1 NOT INDEXED").arg(table))
                      .toUtf8();
    }
    sqlite3_finalize(statement);
    // The counts read so far are still returned, so callers look at failure first.
    if (stepped != SQLITE_DONE) *failure = databaseFailure(db, what);
    return counts;
}

bool isDamage(int code) {
    // I/O errors while walking the pages count as damage too.
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB || code == SQLITE_IOERR;
}

}  // namespace

Cause checkPages(sqlite3* db, const QString& what) {
    // Makes the engine check each cell's size as it reads pages, so damage shows up as an error
    // during the counts.
    sqlite3_exec(db, "PRAGMA cell_size_check = ON", nullptr, nullptr, nullptr);
    Cause failure;
    const QList<QByteArray> counts = countsOfEachTree(db, what, &failure);
    if (!failure.isEmpty()) return failure;
    for (const QByteArray& count : counts) {
        QString rows;
        // A count the engine cannot plan (an index of only some rows, an unknown collation)
        // leaves that tree unchecked; only damage fails.
        if (!queryFirst(db, count.constData(), what, &rows).isEmpty() &&
            isDamage(sqlite3_errcode(db))) {
            return QStringLiteral("%1 is damaged (%2)").arg(what, lastMessage(db));
        }
    }
    return {};
}

Cause checkWholeDatabase(const QString& path, const QString& what) {
    if (Cause cause = checkHoldsTables(path, what); !cause.isEmpty()) return cause;
    Database database;
    if (Cause cause = openDatabase(path, SQLITE_OPEN_READONLY, what, &database); !cause.isEmpty())
        return cause;
    // The check reads the whole file; a memory map spares it a system call per page.
    sqlite3_exec(database.get(), "PRAGMA mmap_size = 4294967296", nullptr, nullptr, nullptr);
    return checkPages(database.get(), what);
}

Cause flushWhileChecking(const std::function<Cause()>& flush, const std::function<Cause()>& check) {
    Cause flushed;
    Cause checked;
    std::jthread flushing;
    // When no thread can be started, the flush runs first and the check after it, both on this
    // thread.
    try {
        flushing = std::jthread([&] { flushed = flush(); });
    } catch (const std::system_error&) {
        flushed = flush();
    }
    checked = check();
    // Both results are read only after the join, since the thread writes flushed by reference.
    if (flushing.joinable()) flushing.join();
    // A failed check is reported over a failed flush.
    return checked.isEmpty() ? flushed : checked;
}

DatabaseFileResult resultOf(const QString& failedAction, const Cause& cause) {
    // On failure the text is the action and the cause, such as: Cannot compact "x": the database
    // file is in use by another program.
    if (cause.isEmpty()) return {true, false, {}};
    return {false, cause.inUse, QStringLiteral("%1: %2").arg(failedAction, cause.text)};
}

}  // namespace databasefile

QString databaseFileProblem(const QString& path) {
    const QString file = nativePath(path);
    const QString what = QStringLiteral("the file");
    // A path of only blanks counts as none.
    if (file.trimmed().isEmpty()) return QStringLiteral("no file is given");
    const QFileInfo info(file);
    if (!info.exists()) return QStringLiteral("%1 cannot be found").arg(what);
    if (info.isDir()) return QStringLiteral("the path names a folder");
    // The text is empty when the file opens and holds at least one table.
    return databasefile::checkHoldsTables(file, what).text;
}
