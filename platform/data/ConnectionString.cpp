/*
 * Builds and reads the main database's connection string. Reading finds "Data Source=" in any case
 * and checks every PROVIDER setting before it. It then takes the rest as the path, removing one
 * pair of surrounding single quotes, so a string built here reads back as the same path.
 */
#include "platform/data/ConnectionString.h"

#include <QStringList>

#include "platform/data/DatabaseError.h"

namespace {

const QLatin1String kProviderKey("PROVIDER=");
const QLatin1String kProvider("Microsoft.Jet.OLEDB.4.0");
const QLatin1String kDataSourceKey("Data Source=");

// A string with no PROVIDER setting passes; each one found must name the expected provider,
// compared without case and without the blanks around it.
void checkProvider(const QString& settings) {
    for (const QString& setting : settings.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString trimmed = setting.trimmed();
        if (!trimmed.startsWith(kProviderKey, Qt::CaseInsensitive)) continue;
        const QString provider = trimmed.mid(kProviderKey.size()).trimmed();
        if (provider.compare(kProvider, Qt::CaseInsensitive) != 0)
            throw DatabaseError(DatabaseErrorNumber::ProviderNotFound,
                                QStringLiteral("Provider cannot be found: '%1'.").arg(provider));
    }
}

DatabaseError noDatabaseFile(const QString& connectionString) {
    return DatabaseError(
        DatabaseErrorNumber::InvalidArgument,
        QStringLiteral("The connection string names no database file: %1").arg(connectionString));
}

}  // namespace

QString connectionStringForDatabase(const QString& databasePath) {
    return kProviderKey + kProvider + QLatin1Char(';') + kDataSourceKey + QLatin1String(" '") +
           databasePath + QLatin1Char('\'');
}

QString databasePathFromConnectionString(const QString& connectionString) {
    const qsizetype at = connectionString.indexOf(kDataSourceKey, 0, Qt::CaseInsensitive);
    if (at < 0) throw noDatabaseFile(connectionString);
    checkProvider(connectionString.left(at));
    // Everything to the end of the string is the path, semicolons included.
    QString path = connectionString.mid(at + kDataSourceKey.size()).trimmed();
    // A lone quote stays as the path; two quotes with nothing between them leave it empty, which
    // throws below.
    if (path.size() >= 2 && path.startsWith(QLatin1Char('\'')) && path.endsWith(QLatin1Char('\'')))
        path = path.mid(1, path.size() - 2);
    if (path.isEmpty()) throw noDatabaseFile(connectionString);
    return path;
}
