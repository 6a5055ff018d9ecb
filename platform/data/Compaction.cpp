#include "platform/data/Compaction.h"

#include <sqlite3.h>

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/os/FileReplacement.h"
#include "platform/os/Paths.h"

using namespace databasefile;

namespace {

// Engine steps between two looks at how far the compacted copy has grown.
constexpr int kStepsBetweenReports = 10000;

Cause checkPaths(const QString& database, const QString& temporary) {
    if (database.isEmpty()) return QStringLiteral("no database file is given");
    // A relative name would land wherever the program happens to run.
    if (QDir::isRelativePath(temporary))
        return QStringLiteral("the temporary file %1 is not a full path").arg(quoted(temporary));
    const QFileInfo file(database);
    if (!file.exists()) return QStringLiteral("the database file cannot be found");
    if (file.isDir()) return QStringLiteral("the database path names a folder");
    const QFileInfo copy(temporary);
    if (copy.exists() && copy.canonicalFilePath() == file.canonicalFilePath())
        return QStringLiteral("the database file and the temporary file are the same file");
    return {};
}

// Keeps other programs from writing until the compacted copy has taken the database's place.
// A log of write-ahead-log mode is folded back first, which needs the database to itself.
Cause lockAgainstWriters(const QString& database, Database* lock) {
    const QString what = QStringLiteral("the database file");
    if (Cause cause = openDatabase(database, SQLITE_OPEN_READWRITE, what, lock); !cause.isEmpty())
        return cause;
    sqlite3* db = lock->get();
    QString mode;
    if (Cause cause = queryFirst(db, "PRAGMA journal_mode = DELETE", what, &mode);
        !cause.isEmpty()) {
        return cause;
    }
    if (mode != QStringLiteral("delete"))
        return {QStringLiteral("%1 is in use by another program").arg(what), true};
    return execute(db, "BEGIN IMMEDIATE", what);
}

// Follows how far the compacted copy has grown against the size of the database.
struct GrowthWatch {
    QByteArray copyPath;
    qint64 databaseSize = 0;
    ProgressReport report;
    int percent = -1;

    static int look(void* watch) {
        auto* self = static_cast<GrowthWatch*>(watch);
        const qint64 written = QFileInfo(QFile::decodeName(self->copyPath)).size();
        const int percent = self->databaseSize > 0
                                ? int(std::min<qint64>(written * 99 / self->databaseSize, 99))
                                : 0;
        if (percent != self->percent) self->report(self->percent = percent);
        return 0;
    }
};

// The engine writes the compacted copy. It is flushed once as a whole afterwards, so the engine
// need not wait for the disk on the way.
Cause vacuumInto(const QString& database, const QString& copy, const ProgressReport& progress) {
    const QString what = QStringLiteral("the database file");
    Database vacuum;
    if (Cause cause = openDatabase(database, SQLITE_OPEN_READONLY, what, &vacuum);
        !cause.isEmpty()) {
        return cause;
    }
    sqlite3* db = vacuum.get();
    if (Cause cause = execute(db, "PRAGMA synchronous = OFF", what); !cause.isEmpty()) return cause;
    GrowthWatch watch{QFile::encodeName(copy), QFileInfo(database).size(), progress};
    if (progress) sqlite3_progress_handler(db, kStepsBetweenReports, &GrowthWatch::look, &watch);
    sqlite3_stmt* statement = nullptr;
    int stepped = sqlite3_prepare_v2(db, "VACUUM INTO ?1", -1, &statement, nullptr);
    if (stepped == SQLITE_OK) {
        const QByteArray name = copy.toUtf8();
        sqlite3_bind_text(statement, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        stepped = sqlite3_step(statement);
    }
    sqlite3_finalize(statement);
    if (stepped == SQLITE_DONE) return {};
    if (isBusy(db)) return databaseFailure(db, what);
    const QString message = QString::fromUtf8(sqlite3_errmsg(db));
    const int code = sqlite3_errcode(db);
    if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB)
        return QStringLiteral("the database file is damaged (%1)").arg(message);
    const int systemError = sqlite3_system_errno(db);
    return QStringLiteral("the compacted copy %1 cannot be written (%2)")
        .arg(quoted(copy), systemError ? message + ": " + qt_error_string(systemError) : message);
}

Cause compact(const QString& database, const QString& temporary, const ProgressReport& progress) {
    if (Cause cause = checkPaths(database, temporary); !cause.isEmpty()) return cause;
    Database lock;  // first made, last released: held until the copy has replaced the database
    if (Cause cause = lockAgainstWriters(database, &lock); !cause.isEmpty()) return cause;
    FileReplacement replacement(database, temporary);
    if (Cause cause = replacement.create(); !cause.isEmpty()) return cause;
    // A journal that a killed compaction left beside its copy would be played into the new one.
    const QString journal = temporary + QStringLiteral("-journal");
    if (QFileInfo::exists(journal) && !QFile::remove(journal))
        return QStringLiteral("the journal %1 of an earlier compaction cannot be removed")
            .arg(quoted(journal));
    if (Cause cause = vacuumInto(database, temporary, progress); !cause.isEmpty()) return cause;
    const auto flush = [&replacement] { return Cause(replacement.flush()); };
    const auto check = [&temporary] {
        return checkWholeDatabase(temporary, QStringLiteral("the compacted copy"));
    };
    if (Cause cause = flushWhileChecking(flush, check); !cause.isEmpty()) return cause;
    if (Cause cause = replacement.commit(); !cause.isEmpty()) return cause;
    if (progress) progress(100);
    return {};
}

}  // namespace

DatabaseFileResult compactDatabaseFile(const QString& database, const QString& temporary,
                                       const ProgressReport& progress) {
    const QString file = nativePath(database);
    const QString copy = QDir::cleanPath(nativePath(temporary));
    return resultOf(QStringLiteral("Cannot compact %1").arg(quoted(file)),
                    compact(file, copy, progress));
}
