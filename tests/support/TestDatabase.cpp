/*
 * Reaches SQLite database files directly through the C API: running statements, reading one column
 * as text, corrupting a page, quoting literals and holding an exclusive lock with a change in
 * progress. Each helper opens and closes its own connection, except queryTexts given a connection
 * and lockedByAnotherWorkstation, which returns one.
 */
#include "tests/support/TestDatabase.h"

#include <sqlite3.h>

#include <QFile>

bool executeSql(const QString& path, const QString& sql) {
    sqlite3* db = nullptr;
    const bool done =
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
            SQLITE_OK &&
        sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    // Called even when opening failed, since sqlite3_open_v2 may still return a handle; closing a
    // null handle does nothing.
    sqlite3_close(db);
    return done;
}

QStringList queryTexts(sqlite3* db, const QString& sql, int column) {
    sqlite3_stmt* statement = nullptr;
    QStringList found;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) == SQLITE_OK)
        while (sqlite3_step(statement) == SQLITE_ROW)
            found << QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(statement, column)));
    // Finalizing the null statement left by a failed prepare does nothing.
    sqlite3_finalize(statement);
    return found;
}

QStringList queryTexts(const QString& path, const QString& sql, int column) {
    sqlite3* db = nullptr;
    QStringList found;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK)
        found = queryTexts(db, sql, column);
    sqlite3_close(db);
    return found;
}

bool damageMiddlePage(const QString& path) {
    // A file that cannot be read gives empty lists and 0, which the page check below refuses.
    const qint64 pageSize = queryTexts(path, "PRAGMA page_size").value(0).toLongLong();
    const qint64 pages = queryTexts(path, "PRAGMA page_count").value(0).toLongLong();
    QFile file(path);
    // With 5 pages of 4096 bytes, page 2 (counted from 0) at offset 8192 is overwritten. At least
    // 2 pages make the offset one page or more, so page 0, which holds the header, is never hit.
    if (pages < 2 || !file.open(QIODevice::ReadWrite) || !file.seek(pages / 2 * pageSize))
        return false;
    return file.write(QByteArray(int(pageSize), '\xA5')) == pageSize;
}

// Doubles each quote: it's becomes 'it''s'.
QString sqlText(const QString& text) { return "'" + QString(text).replace("'", "''") + "'"; }

sqlite3* lockedByAnotherWorkstation(const QString& path, const QString& change) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
            SQLITE_OK &&
        sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK &&
        sqlite3_exec(db, change.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK)
        return db;
    // On any failure the connection is closed, so no lock is left behind.
    sqlite3_close(db);
    return nullptr;
}
