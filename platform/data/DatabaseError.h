#pragma once

#include <stdexcept>

#include <QByteArray>
#include <QString>

// Error numbers of the main database layer, as the windows show them ("Error " + number).
namespace DatabaseErrorNumber {
constexpr int InvalidUseOfNull = 94;        // a Null value read as text or amount
constexpr int InvalidArgument = 3001;       // a statement or connection string the layer cannot use
constexpr int NoCurrentRow = 3021;          // at the end of the rows, or the row was deleted
constexpr int ItemNotFound = 3265;          // no table or field of that name
constexpr int ObjectClosed = 3704;          // the connection or record set is not open
constexpr int ProviderNotFound = 3706;      // the connection string names another provider
constexpr int RowNotFound = -2147217864;    // the row left the file since it was read
constexpr int TypeMismatch = -2147217913;   // a value the column's type cannot hold
constexpr int EngineFailure = -2147467259;  // the database file or the engine refused
}  // namespace DatabaseErrorNumber

// A failed database operation: a number and a description for the user.
class DatabaseError : public std::runtime_error {
public:
    DatabaseError(int number, const QString& description);

    // The errors several operations share, with their usual texts.
    static DatabaseError objectClosed();
    static DatabaseError noCurrentRow();
    static DatabaseError itemNotFound(const QString& name);

    int number() const { return m_number; }
    QString description() const { return m_description; }

private:
    int m_number;
    QString m_description;
};
