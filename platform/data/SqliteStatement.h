#pragma once

#include <QString>
#include <QStringList>

#include "platform/data/DatabaseError.h"
#include "platform/data/FieldValue.h"

struct sqlite3;
struct sqlite3_stmt;

// One prepared statement of the main database layer. Every failure throws a DatabaseError that
// carries the engine's message.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, const QString& sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    void bind(int index, const FieldValue& value);
    // One text for each parameter of the statement, in order.
    void bindTexts(const QStringList& texts);
    // Steps once: true when a row is ready, false at the end.
    bool step();
    // Steps through to the end, for a statement that returns no rows.
    void run();
    // Back to before the first row, releasing the engine's read lock; bindings stay.
    void reset();

    int columnCount() const;
    qint64 integer(int column) const;
    // A column's value; an INTEGER of a currency column is its amount in ten-thousandths.
    FieldValue value(int column, bool currencyColumn) const;
    sqlite3_stmt* handle() const { return m_stmt; }

private:
    void check(int status) const;

    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

// The engine's last failure on db as a DatabaseError.
DatabaseError engineError(sqlite3* db);

// A table or column name quoted for a statement.
QString quotedIdentifier(const QString& name);
