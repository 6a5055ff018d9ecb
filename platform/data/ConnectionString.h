#pragma once

#include <QString>

// The main database's connection string: the provider, then the database path between single
// quotes after a blank, taken as it stands (a quote inside the path is not escaped).
QString connectionStringForDatabase(const QString& databasePath);

// The database path a connection string names: everything after "Data Source=", without the
// blanks before it and without the single quotes around it. Throws DatabaseError
// ProviderNotFound for another provider, InvalidArgument when no path is named.
QString databasePathFromConnectionString(const QString& connectionString);
