/*
 * Builds DatabaseError values, keeping the description both as the QString the windows show and,
 * through toStdString, as the std::runtime_error message. The three factories give the errors many
 * operations share their fixed numbers and texts; itemNotFound quotes the name as given.
 */
#include "platform/data/DatabaseError.h"

DatabaseError::DatabaseError(int number, const QString& description)
    : std::runtime_error(description.toStdString()), m_number(number), m_description(description) {}

DatabaseError DatabaseError::objectClosed() {
    return DatabaseError(DatabaseErrorNumber::ObjectClosed,
                         QStringLiteral("Operation is not allowed when the object is closed."));
}

DatabaseError DatabaseError::noCurrentRow() {
    return DatabaseError(DatabaseErrorNumber::NoCurrentRow,
                         QStringLiteral("Either BOF or EOF is True, or the current record has been "
                                        "deleted. Requested operation requires a current record."));
}

DatabaseError DatabaseError::itemNotFound(const QString& name) {
    return DatabaseError(DatabaseErrorNumber::ItemNotFound,
                         QStringLiteral("Item cannot be found in the collection corresponding to "
                                        "the requested name or ordinal: '%1'.")
                             .arg(name));
}
