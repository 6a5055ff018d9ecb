#pragma once

#include <functional>
#include <memory>

#include <QString>

struct sqlite3;

// Outcome of an operation on a database file as a whole (a copy, a compaction): ok, or why it
// failed, naming the paths and the cause; inUse when it failed because another program holds
// the database.
struct DatabaseFileResult {
    bool ok = false;
    bool inUse = false;
    QString error;
};

// Told from the working thread how far a long operation has come, from 0 to 100.
using ProgressReport = std::function<void(int percent)>;

// Why the file at path cannot be taken for a database, or an empty text when it can: it must be
// there, be a database to the engine (which reads its header and schema, so a truncated file
// fails) and hold at least one table (a zero-byte file is an empty database to the engine).
// Only the header and schema are read, so the answer is quick for any size.
QString databaseFileProblem(const QString& path);

// The engine steps that the operations on whole database files share.
namespace databasefile {

// Why a step failed, or nothing when it succeeded.
struct Cause {
    Cause() = default;
    Cause(QString why, bool heldByOther = false) : text(std::move(why)), inUse(heldByOther) {}
    bool isEmpty() const { return text.isEmpty(); }

    QString text;
    bool inUse = false;  // another program holds the database
};

struct DatabaseCloser {
    void operator()(sqlite3* db) const;
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;

QString quoted(const QString& path);

// Opens path with the engine's open flags; what names the file in the cause. A file busy in
// another program is waited for a few seconds before a statement fails.
Cause openDatabase(const QString& path, int flags, const QString& what, Database* database);
// The cause of the last failure on db: in use when another program holds the file.
Cause databaseFailure(sqlite3* db, const QString& what);
bool isBusy(sqlite3* db);
Cause execute(sqlite3* db, const char* sql, const QString& what);
// The first column of the first row as text.
Cause queryFirst(sqlite3* db, const char* sql, const QString& what, QString* value);

// The file at path opens as a database that holds a table (see databaseFileProblem); what names
// it in the cause.
Cause checkHoldsTables(const QString& path, const QString& what);
// Every page of every table and index that db reads is laid out as a database page: the engine
// counts the entries of each of them from that tree alone, which reads each of its pages, and with
// its cell size check on it checks each page's header and cells as it reads it. This costs a
// fraction of the engine's quick check, which takes longer than copying the file; unlike it, it
// leaves the pages of long values and the free pages unread. The causes speak of what.
Cause checkPages(sqlite3* db, const QString& what);
// The copy at path is a whole database: it holds a table, and its pages pass checkPages.
Cause checkWholeDatabase(const QString& path, const QString& what);
// Runs check while flush makes a copy or puts it on disk, on a thread of its own when one can be
// had, so the check costs little beyond the copy; the cause of the first that failed.
Cause flushWhileChecking(const std::function<Cause()>& flush, const std::function<Cause()>& check);

// The result of an operation whose last step answered cause; failedAction opens its message.
DatabaseFileResult resultOf(const QString& failedAction, const Cause& cause);

}  // namespace databasefile
