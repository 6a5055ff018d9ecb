#pragma once

#include <QString>
#include <QStringList>

struct sqlite3;

// Statements run on a database file past the windows, as another workstation would.
bool executeSql(const QString& path, const QString& sql);
// One column of every row the query returns, as text.
QStringList queryTexts(const QString& path, const QString& sql, int column = 0);
// The same through a connection already open, for what only that connection sees.
QStringList queryTexts(sqlite3* db, const QString& sql, int column = 0);
// Overwrites the middle page of a database file with bytes that no database page holds, as a
// damaged disk would; false when it cannot.
bool damageMiddlePage(const QString& path);
// A text as an SQL literal, for statements a test writes itself.
QString sqlText(const QString& text);
// Another workstation in the middle of a change: a connection to the database file holding its
// exclusive lock, with the change made, until the test commits, rolls back or closes it. Null
// when the lock cannot be taken.
sqlite3* lockedByAnotherWorkstation(const QString& path, const QString& change = QString());
