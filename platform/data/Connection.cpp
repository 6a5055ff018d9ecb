#include "platform/data/Connection.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>

#include "platform/data/ConnectionString.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/LockWait.h"
#include "platform/os/Paths.h"

namespace {

constexpr int kBusyTimeoutMs = 5000;

DatabaseError fileError(const QString& description) {
    return DatabaseError(DatabaseErrorNumber::EngineFailure, description);
}

// The file must be there and hold something: the engine would take an empty file for a new
// database.
void checkFile(const QFileInfo& file, const QString& path) {
    if (!file.exists()) throw fileError(QStringLiteral("Could not find file '%1'.").arg(path));
    if (file.isDir())
        throw fileError(QStringLiteral("'%1' is a folder, not a database file.").arg(path));
    if (file.size() == 0)
        throw fileError(QStringLiteral("Unrecognized database format '%1'.").arg(path));
}

std::shared_ptr<sqlite3> openExisting(const QString& file, const QString& path) {
    sqlite3* raw = nullptr;
    // No CREATE flag: a file that vanished meanwhile is an error, never a new database. The path
    // is absolute, so it is never read as a "file:" URI. One thread uses a connection.
    const int status = sqlite3_open_v2(QFile::encodeName(file).constData(), &raw,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    std::shared_ptr<sqlite3> db(raw, sqlite3_close_v2);
    if (status != SQLITE_OK)
        throw fileError(QStringLiteral("Could not open file '%1': %2")
                            .arg(path, QString::fromUtf8(sqlite3_errmsg(raw))));
    waitForLocksHandlingEvents(raw, kBusyTimeoutMs);
    return db;
}

// Reading the schema is the first access that looks inside the file.
void checkIsDatabase(sqlite3* db, const QString& path) {
    const int status =
        sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (status == SQLITE_NOTADB)
        throw fileError(QStringLiteral("Unrecognized database format '%1'.").arg(path));
    if (status != SQLITE_OK)
        throw fileError(QStringLiteral("Could not read file '%1': %2")
                            .arg(path, QString::fromUtf8(sqlite3_errmsg(db))));
}

// Each commit waits until the disk holds it, so an update survives a crash of the program and
// of the machine alike. This is the engine's usual default, pinned against builds that relax it.
void flushEachCommit(sqlite3* db, const QString& path) {
    if (sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw fileError(QStringLiteral("Could not open file '%1': %2")
                            .arg(path, QString::fromUtf8(sqlite3_errmsg(db))));
}

}  // namespace

void Connection::open(const QString& connectionString) {
    close();
    const QString path = databasePathFromConnectionString(connectionString);
    const QFileInfo file(nativePath(path));
    checkFile(file, path);
    std::shared_ptr<sqlite3> db = openExisting(file.absoluteFilePath(), path);
    checkIsDatabase(db.get(), path);
    flushEachCommit(db.get(), path);
    m_db = std::move(db);
}

void Connection::close() { m_db.reset(); }

void Connection::execute(const QString& sql) {
    sqlite3* db = database().get();
    char* message = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) == SQLITE_OK) return;
    const QString description = message ? QString::fromUtf8(message) : QString();
    sqlite3_free(message);
    throw DatabaseError(DatabaseErrorNumber::EngineFailure, description);
}

std::shared_ptr<sqlite3> Connection::database() const {
    if (!m_db) throw DatabaseError::objectClosed();
    return m_db;
}
