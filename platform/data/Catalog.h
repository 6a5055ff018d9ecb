#pragma once

#include <memory>

#include <QList>
#include <QString>

class Connection;
struct sqlite3;

// A text column (variable-length Unicode text) of a table: its defined size in characters, and
// whether it takes Null. A new column takes no Null unless marked nullable.
struct CatalogColumn {
    QString name;
    int definedSize = 0;  // 0 for a column of another type
    bool nullable = false;

    friend bool operator==(const CatalogColumn&, const CatalogColumn&) = default;
};

struct CatalogTable {
    QString name;
    QList<CatalogColumn> columns;  // in their order in the table

    friend bool operator==(const CatalogTable&, const CatalogTable&) = default;
};

// The tables of the main database. Table names are matched in any case. Errors are
// DatabaseError; a table that does not exist is ItemNotFound (3265).
class Catalog {
public:
    // On an open connection, or on a connection of its own to the database a connection string
    // names.
    explicit Catalog(const Connection& connection);
    explicit Catalog(const QString& connectionString);

    CatalogTable table(const QString& name) const;
    // Creates the table with its columns.
    void appendTable(const CatalogTable& table);
    void dropTable(const QString& name);

private:
    std::shared_ptr<sqlite3> m_db;
};
