#include "platform/data/DatabaseFile.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>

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
    database->reset(db);
    if (opened != SQLITE_OK) {
        const QString message = db ? lastMessage(db) : QString(sqlite3_errstr(opened));
        database->reset();
        return QStringLiteral("%1 cannot be opened (%2)").arg(what, message);
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    return {};
}

bool isBusy(sqlite3* db) {
    const int code = sqlite3_errcode(db);
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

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
    if (stepped == SQLITE_ROW)
        *value =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    return stepped == SQLITE_ROW ? Cause() : databaseFailure(db, what);
}

Cause checkPages(sqlite3* db) {
    QString damaged;
    if (!queryFirst(db, "SELECT count(*) FROM dbstat WHERE pagetype = 'corrupted'", {}, &damaged)
             .isEmpty()) {
        return QStringLiteral("the database file is damaged (%1)").arg(lastMessage(db));
    }
    if (damaged.toLongLong() == 0) return {};
    return QStringLiteral("the database file is damaged: %1 of its pages are no database pages")
        .arg(damaged);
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
    if (tables.toLongLong() > 0) return {};
    return QStringLiteral("%1 is empty: it holds no tables").arg(what);
}

DatabaseFileResult resultOf(const QString& failedAction, const Cause& cause) {
    if (cause.isEmpty()) return {true, false, {}};
    return {false, cause.inUse, QStringLiteral("%1: %2").arg(failedAction, cause.text)};
}

}  // namespace databasefile

QString databaseFileProblem(const QString& path) {
    const QString file = nativePath(path);
    const QString what = QStringLiteral("the file");
    if (file.trimmed().isEmpty()) return QStringLiteral("no file is given");
    const QFileInfo info(file);
    if (!info.exists()) return QStringLiteral("%1 cannot be found").arg(what);
    if (info.isDir()) return QStringLiteral("the path names a folder");
    return databasefile::checkHoldsTables(file, what).text;
}
