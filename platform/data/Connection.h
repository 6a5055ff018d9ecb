#pragma once

#include <memory>

#include <QString>

struct sqlite3;

// An open main database. The file must exist and be a database: opening never creates one.
// Every change is written to the file at once (no transaction is held open) and is on the disk
// before the call that made it returns; the engine's rollback journal stays as the main program
// keeps it, and a file busy in another program is waited for a few seconds before an operation
// fails, while the program's windows go on painting (see LockWait.h).
// Record sets and catalogs keep the database open while they live, also after close().
class Connection {
public:
    Connection() = default;
    ~Connection() = default;
    Connection(Connection&&) = default;
    Connection& operator=(Connection&&) = default;

    // Opens the database a connection string names (see ConnectionString.h). Throws
    // DatabaseError for a bad connection string, a missing file, or a file that is not a
    // database, naming the path in the description.
    void open(const QString& connectionString);
    void close();
    bool isOpen() const { return m_db != nullptr; }

    // Runs statement text that returns no rows, such as "DROP TABLE TempInvoiceTBL;".
    void execute(const QString& sql);

    // The open database for the record sets and catalogs; throws ObjectClosed when not open.
    std::shared_ptr<sqlite3> database() const;

private:
    std::shared_ptr<sqlite3> m_db;
};
