#include "platform/data/Catalog.h"

#include <QRegularExpression>

#include "platform/data/Connection.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/SqliteStatement.h"

namespace {

// The local Connection goes away on return; the shared handle it hands out keeps the database
// open.
std::shared_ptr<sqlite3> openDatabase(const QString& connectionString) {
    Connection connection;
    connection.open(connectionString);
    return connection.database();
}

// "VARCHAR(50)" holds 50 characters.
int definedSizeOf(const QString& declaredType) {
    static const QRegularExpression size(QStringLiteral(R"(\(\s*([0-9]+)\s*\))"));
    // A type with no number in parentheses, such as "INTEGER", captures nothing, and toInt gives
    // 0.
    return size.match(declaredType).captured(1).toInt();
}

// A column of size 50 that takes no Null is declared VARCHAR(50) NOT NULL after its quoted name.
QString columnDefinition(const CatalogColumn& column) {
    return QStringLiteral("%1 VARCHAR(%2)%3")
        .arg(quotedIdentifier(column.name), QString::number(column.definedSize),
             column.nullable ? QString() : QStringLiteral(" NOT NULL"));
}

}  // namespace

Catalog::Catalog(const Connection& connection) : m_db(connection.database()) {}

Catalog::Catalog(const QString& connectionString) : m_db(openDatabase(connectionString)) {}

CatalogTable Catalog::table(const QString& name) const {
    SqliteStatement find(m_db.get(), QStringLiteral("SELECT name FROM sqlite_master WHERE type = "
                                                    "'table' AND name = ? COLLATE NOCASE"));
    find.bindTexts({name});
    if (!find.step()) throw DatabaseError::itemNotFound(name);
    // The name comes from the schema row, not from the argument, so the column query and a later
    // DROP use the table's stored case.
    CatalogTable found{find.value(0, false).toString(), {}};
    find.reset();

    SqliteStatement columns(m_db.get(), QStringLiteral("SELECT name, type, \"notnull\" FROM "
                                                       "pragma_table_info(?)"));
    columns.bindTexts({found.name});
    while (columns.step())
        found.columns.append({columns.value(0, false).toString(),
                              definedSizeOf(columns.value(1, false).toString()),
                              columns.integer(2) == 0});
    return found;
}

void Catalog::appendTable(const CatalogTable& table) {
    QStringList definitions;
    for (const CatalogColumn& column : table.columns) definitions << columnDefinition(column);
    SqliteStatement create(
        m_db.get(), QStringLiteral("CREATE TABLE %1 (%2)")
                        .arg(quotedIdentifier(table.name), definitions.join(QLatin1String(", "))));
    create.run();
}

void Catalog::dropTable(const QString& name) {
    SqliteStatement drop(m_db.get(),
                         QStringLiteral("DROP TABLE %1").arg(quotedIdentifier(table(name).name)));
    drop.run();
}
