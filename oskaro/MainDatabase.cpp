/*
 * Opens a fresh connection to the main database for each piece of work. Any DatabaseError becomes
 * a critical message naming the path and the error, and the function then returns false.
 */
#include "oskaro/MainDatabase.h"

#include "oskaro/OskaroProgram.h"
#include "platform/data/Connection.h"
#include "platform/data/ConnectionString.h"
#include "platform/data/DatabaseError.h"
#include "platform/ui/BusyCursor.h"

namespace {

void tellDatabaseFailure(OskaroProgram& program, const QString& failureText,
                         const DatabaseError& error) {
    // An empty path prints as "(none is set)" instead of leaving a blank after "Database:".
    const QString& path = program.settings.toviraPath;
    program.messages.tell(
        "Database Error",
        failureText + "\n\nDatabase: " + (path.isEmpty() ? QString("(none is set)") : path) +
            "\nError " + QString::number(error.number()) + ": " + error.description(),
        MessageIcon::Critical);
}

}  // namespace

bool withMainDatabase(OskaroProgram& program, const QString& failureText,
                      const std::function<void(const Connection&)>& work) {
    try {
        // Gone before any message: the failure is told with the normal cursor.
        const BusyCursor busy;
        Connection connection;
        connection.open(connectionStringForDatabase(program.settings.toviraPath));
        // Only DatabaseError is caught; any other exception from work passes through. In either
        // case the connection is destroyed as the try block unwinds.
        work(connection);
        return true;
    } catch (const DatabaseError& error) {
        tellDatabaseFailure(program, failureText, error);
        return false;
    }
}
