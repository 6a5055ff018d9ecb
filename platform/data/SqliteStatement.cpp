/*
 * Wraps one SQLite prepared statement so that callers prepare, bind, step and read columns without
 * handling engine status codes: each status other than OK becomes a DatabaseError carrying the
 * connection's message. The statement is prepared in the constructor and finalized in the
 * destructor. Between them the caller binds parameters, steps through rows with step() or run(),
 * and reads columns while a row is ready. reset() lets it run again. Values go in and come out as
 * FieldValue, and Currency amounts travel as plain integer units.
 */
#include "platform/data/SqliteStatement.h"

#include <sqlite3.h>

#include <limits>

#include "platform/data/DatabaseError.h"

namespace {

// The engine takes byte counts as int, so a size above its maximum is refused here instead of
// being cut down by the cast; a 3 GB blob, for example, throws InvalidArgument before any engine
// call.
int checkedSize(qsizetype size) {
    if (size > std::numeric_limits<int>::max())
        throw DatabaseError(DatabaseErrorNumber::InvalidArgument,
                            QStringLiteral("A value is too large for the database."));
    return static_cast<int>(size);
}

}  // namespace

SqliteStatement::SqliteStatement(sqlite3* db, const QString& sql) : m_db(db) {
    const QByteArray utf8 = sql.toUtf8();
    // Passing the exact byte length keeps text with embedded NULs whole. Only the first statement
    // in the text is compiled, and because the tail pointer is null the rest goes unreported. When
    // preparing fails the engine leaves m_stmt null, so throwing here leaks nothing.
    check(sqlite3_prepare_v2(db, utf8.constData(), checkedSize(utf8.size()), &m_stmt, nullptr));
    // The engine returns OK with no statement for text that is empty or holds only whitespace or
    // comments, so that case is refused here.
    if (!m_stmt)
        throw DatabaseError(DatabaseErrorNumber::InvalidArgument,
                            QStringLiteral("The statement text holds no statement."));
}

// Finalizing also ends any step still under way.
SqliteStatement::~SqliteStatement() { sqlite3_finalize(m_stmt); }

// Binds one value to a 1-based parameter by dispatching on the FieldValue alternative; each branch
// returns the engine status, and check() turns any failure into a throw.
void SqliteStatement::bind(int index, const FieldValue& value) {
    struct Binder {
        sqlite3_stmt* stmt;
        int index;
        int operator()(std::monostate) const { return sqlite3_bind_null(stmt, index); }
        int operator()(const QString& text) const {
            const QByteArray utf8 = text.toUtf8();
            // SQLITE_TRANSIENT makes the engine copy the bytes at once, which is needed because
            // utf8 is destroyed when this branch returns.
            return sqlite3_bind_text(stmt, index, utf8.constData(), checkedSize(utf8.size()),
                                     SQLITE_TRANSIENT);
        }
        int operator()(qint64 number) const { return sqlite3_bind_int64(stmt, index, number); }
        int operator()(double number) const { return sqlite3_bind_double(stmt, index, number); }
        // Currency is stored as a plain integer, so it reads back as Currency only when the caller
        // passes currencyColumn to value().
        int operator()(Currency amount) const {
            return sqlite3_bind_int64(stmt, index, amount.units());
        }
        int operator()(const QByteArray& bytes) const {
            return sqlite3_bind_blob(stmt, index, bytes.constData(), checkedSize(bytes.size()),
                                     SQLITE_TRANSIENT);
        }
    };
    check(std::visit(Binder{m_stmt, index}, value.variant()));
}

// Checking the count first stops a short list from leaving later parameters at an earlier binding;
// a statement with two parameters given three texts throws "takes 2 values, not 3".
void SqliteStatement::bindTexts(const QStringList& texts) {
    const int expected = sqlite3_bind_parameter_count(m_stmt);
    if (texts.size() != expected)
        throw DatabaseError(DatabaseErrorNumber::InvalidArgument,
                            QStringLiteral("The statement takes %1 values, not %2.")
                                .arg(expected)
                                .arg(texts.size()));
    for (qsizetype at = 0; at < texts.size(); ++at)
        bind(static_cast<int>(at + 1), FieldValue(texts[at]));
}

bool SqliteStatement::step() {
    const int status = sqlite3_step(m_stmt);
    if (status == SQLITE_ROW) return true;
    if (status == SQLITE_DONE) return false;
    // Resetting before the throw means the statement holds no read lock even when the exception
    // skips the caller's own reset.
    sqlite3_reset(m_stmt);  // leaves no read lock behind
    throw engineError(m_db);
}

// Any rows the statement returns are stepped past and discarded.
void SqliteStatement::run() {
    while (step()) {
    }
}

void SqliteStatement::reset() { sqlite3_reset(m_stmt); }

int SqliteStatement::columnCount() const { return sqlite3_column_count(m_stmt); }

// Reads the column as a 64-bit integer whatever its stored type, using the engine's conversion;
// NULL reads as 0.
qint64 SqliteStatement::integer(int column) const { return sqlite3_column_int64(m_stmt, column); }

// The FieldValue alternative follows the value's storage class in the current row, not the
// column's declared type: 12500 in a currency column becomes Currency::fromUnits(12500), and in
// any other column it becomes the number 12500.
FieldValue SqliteStatement::value(int column, bool currencyColumn) const {
    switch (sqlite3_column_type(m_stmt, column)) {
        case SQLITE_NULL:
            return FieldValue();
        case SQLITE_INTEGER: {
            const qint64 number = sqlite3_column_int64(m_stmt, column);
            return currencyColumn ? FieldValue(Currency::fromUnits(number)) : FieldValue(number);
        }
        case SQLITE_FLOAT:
            return FieldValue(sqlite3_column_double(m_stmt, column));
        case SQLITE_BLOB:
            // The pointer is taken before the byte count, the order the engine asks for so that
            // the count matches the bytes pointed at. A zero-length blob yields an empty
            // QByteArray.
            return FieldValue(
                QByteArray(static_cast<const char*>(sqlite3_column_blob(m_stmt, column)),
                           sqlite3_column_bytes(m_stmt, column)));
        // Only text remains; it is decoded as UTF-8 with its byte length, so embedded NULs are
        // kept.
        default:
            return FieldValue(QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column)),
                sqlite3_column_bytes(m_stmt, column)));
    }
}

void SqliteStatement::check(int status) const {
    if (status != SQLITE_OK) throw engineError(m_db);
}

DatabaseError engineError(sqlite3* db) {
    return DatabaseError(DatabaseErrorNumber::EngineFailure, QString::fromUtf8(sqlite3_errmsg(db)));
}

// Doubles each double quote in the name and wraps it in double quotes, so names with spaces,
// keywords or quotes can go into statement text: my"col becomes "my""col".
QString quotedIdentifier(const QString& name) {
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}
