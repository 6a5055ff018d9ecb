#include "platform/SafeCopy.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <vector>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include "platform/Paths.h"

namespace {

// Long enough for another program to finish a commit, short enough for a window that waits.
constexpr int kBusyTimeoutMs = 3000;
// Pieces small enough to stay in the processor cache between reading and writing them: larger
// ones measured up to three times slower.
constexpr sqlite3_int64 kChunkBytes = 64 * 1024;

// Each step answers with the cause of its failure, or an empty text when it succeeded.
using Cause = QString;

QString quoted(const QString& path) { return QStringLiteral("\"%1\"").arg(path); }

QString systemError() { return qt_error_string(errno); }

std::optional<struct stat> fileStatus(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) return std::nullopt;
    return status;
}

struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;

Cause openDatabase(const QString& path, int flags, const QString& what, Database* database) {
    sqlite3* db = nullptr;
    const int opened = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    database->reset(db);
    if (opened != SQLITE_OK) {
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : sqlite3_errstr(opened);
        database->reset();
        return QStringLiteral("%1 cannot be opened (%2)").arg(what, message);
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    return {};
}

bool isBusy(sqlite3* db) {
    const int code = sqlite3_errcode(db);
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

Cause databaseFailure(sqlite3* db, const QString& what) {
    const QString message = QString::fromUtf8(sqlite3_errmsg(db));
    if (isBusy(db))
        return QStringLiteral("%1 is in use by another program (%2)").arg(what, message);
    return QStringLiteral("%1 cannot be read (%2)").arg(what, message);
}

Cause execute(sqlite3* db, const char* sql, const QString& what) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return {};
    return databaseFailure(db, what);
}

QString queryText(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    QString text;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    }
    sqlite3_finalize(statement);
    return text;
}

Cause checkPaths(const QString& source, const QString& target) {
    if (source.isEmpty()) return QStringLiteral("no database file is given");
    if (target.isEmpty()) return QStringLiteral("no target file is given");
    const auto from = fileStatus(source);
    if (!from) return QStringLiteral("the database file cannot be found (%1)").arg(systemError());
    if (S_ISDIR(from->st_mode)) return QStringLiteral("the database path names a folder");
    const auto to = fileStatus(target);
    if (!to) return {};
    if (S_ISDIR(to->st_mode)) return QStringLiteral("the target path names a folder");
    if (to->st_dev == from->st_dev && to->st_ino == from->st_ino)
        return QStringLiteral("the database file and the target are the same file");
    return {};
}

// A file beside the target that takes the target's place only once it is complete and on disk;
// in every other case it is removed again.
class TemporaryCopy {
public:
    explicit TemporaryCopy(const QString& target) : m_target(target) {}
    ~TemporaryCopy() {
        if (m_fd >= 0) ::close(m_fd);
        if (!m_path.isEmpty() && !m_placed) QFile::remove(m_path);
    }
    TemporaryCopy(const TemporaryCopy&) = delete;
    TemporaryCopy& operator=(const TemporaryCopy&) = delete;

    QString path() const { return m_path; }

    Cause create() {
        const QFileInfo target(m_target);
        // A name of our own, never an existing file; hidden, and made with default permissions.
        for (int attempt = 0; attempt < 16 && m_fd < 0; ++attempt) {
            const QString candidate =
                QStringLiteral("%1/.%2.%3.tmp")
                    .arg(target.path(), target.fileName(),
                         QString::number(QRandomGenerator::global()->generate64(), 16));
            m_fd = ::open(QFile::encodeName(candidate).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (m_fd >= 0) m_path = candidate;
            if (m_fd < 0 && errno != EEXIST) break;
        }
        if (m_fd >= 0) return {};
        return QStringLiteral("no temporary file can be made in %1 (%2)")
            .arg(quoted(target.path()), systemError());
    }

    Cause write(const char* data, sqlite3_int64 size) {
        while (size > 0) {
            const ssize_t written = ::write(m_fd, data, static_cast<size_t>(size));
            if (written < 0 && errno == EINTR) continue;
            if (written < 0) return failureOn(QStringLiteral("writing"));
            data += written;
            size -= written;
        }
        return {};
    }

    Cause flush() { return ::fsync(m_fd) == 0 ? Cause() : failureOn(QStringLiteral("flushing")); }

    Cause replaceTarget() {
        if (::rename(QFile::encodeName(m_path).constData(),
                     QFile::encodeName(m_target).constData()) != 0) {
            return QStringLiteral("the target cannot be replaced (%1)").arg(systemError());
        }
        m_placed = true;
        syncFolder();
        return {};
    }

private:
    Cause failureOn(const QString& action) const {
        return QStringLiteral("%1 %2 failed (%3)").arg(action, quoted(m_path), systemError());
    }

    // Makes the rename itself durable. The target is whole either way, so a failure here is
    // no failure of the copy.
    void syncFolder() const {
        const int folder = ::open(QFile::encodeName(QFileInfo(m_target).path()).constData(),
                                  O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0) return;
        ::fsync(folder);
        ::close(folder);
    }

    QString m_target;
    QString m_path;
    int m_fd = -1;
    bool m_placed = false;
};

// Opens the source read-only and takes a read transaction: in rollback-journal mode its shared
// lock keeps writers from committing until the transaction ends, so the file stays consistent.
Cause openLockedSource(const QString& source, Database* database) {
    const QString what = QStringLiteral("the database file");
    if (Cause cause = openDatabase(source, SQLITE_OPEN_READONLY, what, database); !cause.isEmpty())
        return cause;
    if (Cause cause = execute(database->get(), "BEGIN", what); !cause.isEmpty()) return cause;
    return execute(database->get(), "SELECT count(*) FROM sqlite_master", what);
}

// Reads through the engine's own file handle: closing a second handle of ours would drop the
// engine's lock on the file, since such locks belong to the whole process.
Cause copyFileBytes(sqlite3* db, TemporaryCopy& copy) {
    sqlite3_file* file = nullptr;
    sqlite3_int64 size = 0;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods || file->pMethods->xFileSize(file, &size) != SQLITE_OK) {
        return QStringLiteral("the size of the database file cannot be read");
    }
    std::vector<char> buffer(static_cast<size_t>(std::min(size, kChunkBytes)));
    for (sqlite3_int64 offset = 0; offset < size;) {
        const int length = static_cast<int>(std::min(size - offset, kChunkBytes));
        const int read = file->pMethods->xRead(file, buffer.data(), length, offset);
        if (read != SQLITE_OK)
            return QStringLiteral("reading the database file failed (%1)")
                .arg(sqlite3_errstr(read));
        if (Cause cause = copy.write(buffer.data(), length); !cause.isEmpty()) return cause;
        offset += length;
    }
    return {};
}

// A WAL database keeps committed pages outside its main file; the online backup gathers them
// into one consistent file.
Cause backUpInto(sqlite3* source, const TemporaryCopy& copy) {
    const QString what = QStringLiteral("the temporary file %1").arg(quoted(copy.path()));
    Database target;
    if (Cause cause = openDatabase(copy.path(), SQLITE_OPEN_READWRITE, what, &target);
        !cause.isEmpty()) {
        return cause;
    }
    // The temporary file is flushed and then removed or renamed whole: no journal is needed.
    if (Cause cause =
            execute(target.get(), "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", what);
        !cause.isEmpty()) {
        return cause;
    }
    sqlite3_backup* backup = sqlite3_backup_init(target.get(), "main", source, "main");
    if (!backup) return databaseFailure(target.get(), what);
    const int stepped = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (stepped == SQLITE_DONE) return {};
    if (stepped == SQLITE_BUSY || stepped == SQLITE_LOCKED)
        return QStringLiteral("the database file is in use by another program");
    return QStringLiteral("the backup into %1 failed (%2)")
        .arg(quoted(copy.path()), sqlite3_errstr(stepped));
}

Cause copyContents(sqlite3* source, TemporaryCopy& copy) {
    if (queryText(source, "PRAGMA journal_mode").compare("wal", Qt::CaseInsensitive) == 0)
        return backUpInto(source, copy);
    return copyFileBytes(source, copy);
}

// A target that is a database may be open in another program, or hold a transaction that a
// crashed program left in its journal; renamed over, that journal would be played into the new
// file. An exclusive lock first rolls such a transaction back and then keeps others out until
// the new file is in place. A target that is no database needs no lock.
Cause lockTarget(const QString& target, Database* lock) {
    if (!QFileInfo::exists(target)) return {};
    const QString what = QStringLiteral("the target file");
    if (QFileInfo::exists(target + QStringLiteral("-wal")))
        return QStringLiteral("%1 is in use by another program or was not closed properly")
            .arg(what);
    Database database;
    if (Cause cause = openDatabase(target, SQLITE_OPEN_READWRITE, what, &database);
        !cause.isEmpty()) {
        return cause;
    }
    if (sqlite3_exec(database.get(), "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK) {
        *lock = std::move(database);
        return {};
    }
    if (sqlite3_errcode(database.get()) == SQLITE_NOTADB) return {};
    return databaseFailure(database.get(), what);
}

Cause copyThroughTemporaryFile(const QString& source, const QString& target) {
    Database database;
    if (Cause cause = openLockedSource(source, &database); !cause.isEmpty()) return cause;
    TemporaryCopy copy(target);
    if (Cause cause = copy.create(); !cause.isEmpty()) return cause;
    if (Cause cause = copyContents(database.get(), copy); !cause.isEmpty()) return cause;
    database.reset();  // ends the read transaction: writers may go on while the copy is flushed
    if (Cause cause = copy.flush(); !cause.isEmpty()) return cause;
    Database targetLock;
    if (Cause cause = lockTarget(target, &targetLock); !cause.isEmpty()) return cause;
    return copy.replaceTarget();
}

}  // namespace

CopyResult copyDatabaseFile(const QString& source, const QString& target) {
    const QString from = nativePath(source);
    const QString to = nativePath(target);
    Cause cause = checkPaths(from, to);
    if (cause.isEmpty()) cause = copyThroughTemporaryFile(from, to);
    if (cause.isEmpty()) return {true, {}};
    return {false, QStringLiteral("Cannot copy %1 to %2: %3").arg(quoted(from), quoted(to), cause)};
}
