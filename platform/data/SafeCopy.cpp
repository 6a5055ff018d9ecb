#include "platform/data/SafeCopy.h"

#include <fcntl.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <system_error>
#include <thread>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/data/DatabaseFile.h"
#include "platform/os/FileReplacement.h"
#include "platform/os/Paths.h"

using namespace databasefile;

namespace {

// Pieces read through the engine: small enough to stay in the processor cache between reading and
// writing them, as larger ones measured up to three times slower.
constexpr sqlite3_int64 kChunkBytes = 64 * 1024;
// How much of the copy is handed to the disk at a time while the rest is still being copied; also
// the piece size of copies made in the kernel.
constexpr sqlite3_int64 kWritebackBytes = 8 * 1024 * 1024;
// Pages an online backup copies between two reports of its progress.
constexpr int kBackupStepPages = 4096;

QString systemError() { return qt_error_string(errno); }

std::optional<struct stat> fileStatus(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) return std::nullopt;
    return status;
}

// Reports whole percents, each once.
class ProgressCounter {
public:
    explicit ProgressCounter(ProgressReport report) : m_report(std::move(report)) {}
    void reach(sqlite3_int64 done, sqlite3_int64 total) {
        const int percent = total > 0 ? int(std::min<sqlite3_int64>(done * 100 / total, 100)) : 0;
        if (!m_report || percent == m_percent) return;
        m_percent = percent;
        m_report(percent);
    }

private:
    ProgressReport m_report;
    int m_percent = -1;
};

bool isSameFile(const struct stat& one, const struct stat& other) {
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

Cause checkPaths(const QString& source, const QString& target) {
    if (source.isEmpty()) return QStringLiteral("no database file is given");
    if (target.isEmpty()) return QStringLiteral("no target file is given");
    // A relative name would land wherever the program happens to run.
    if (QDir::isRelativePath(target)) return QStringLiteral("the target is not a full path");
    const auto from = fileStatus(source);
    if (!from) return QStringLiteral("the database file cannot be found (%1)").arg(systemError());
    if (S_ISDIR(from->st_mode)) return QStringLiteral("the database path names a folder");
    const auto to = fileStatus(target);
    if (!to) return {};
    if (S_ISDIR(to->st_mode)) return QStringLiteral("the target path names a folder");
    if (isSameFile(*to, *from))
        return QStringLiteral("the database file and the target are the same file");
    return {};
}

// Hands what has been written so far to the disk from a thread of its own while the copy goes on,
// so that copying and writing to disk overlap and the closing flush finds little left to do.
class BackgroundWriteback {
public:
    explicit BackgroundWriteback(int fd)
        : m_fd(fd), m_thread([this](const std::stop_token& stop) { writeBack(stop); }) {}

    void advanceTo(sqlite3_int64 written) {
        const std::lock_guard lock(m_mutex);
        m_written = written;
        if (hasRangeToStart()) m_advanced.notify_one();
    }

private:
    // With the mutex held.
    bool hasRangeToStart() const { return m_written - m_started >= kWritebackBytes; }

    // Only starts the writing and waits for none of it: waiting here would take any write error
    // away from the closing flush, which waits for everything and reports what failed.
    void writeBack(const std::stop_token& stop) {
        std::unique_lock lock(m_mutex);
        while (m_advanced.wait(lock, stop, [this] { return hasRangeToStart(); })) {
            const sqlite3_int64 start = m_started;
            m_started = m_written;
            lock.unlock();
            ::sync_file_range(m_fd, start, m_started - start, SYNC_FILE_RANGE_WRITE);
            lock.lock();
        }
    }

    const int m_fd;
    std::mutex m_mutex;
    std::condition_variable_any m_advanced;
    sqlite3_int64 m_written = 0;
    sqlite3_int64 m_started = 0;
    std::jthread m_thread;  // last: starts once the members above exist, stops before they go
};

// The copy's file beside the target, which takes the target's place only once it is complete and
// on disk, with its contents handed to the disk while the copy goes on.
class TemporaryCopy {
public:
    TemporaryCopy(const QString& target, const ProgressReport& progress)
        : m_file(target), m_progress(progress) {}
    ~TemporaryCopy() { m_writeback.reset(); }
    TemporaryCopy(const TemporaryCopy&) = delete;
    TemporaryCopy& operator=(const TemporaryCopy&) = delete;

    QString path() const { return m_file.temporaryPath(); }
    // The file that is replaced: the target, or the file its link names.
    QString destination() const { return m_file.destination(); }

    Cause create() {
        if (Cause cause = m_file.create(); !cause.isEmpty()) return cause;
        startWriteback();
        return {};
    }

    Cause write(const char* data, sqlite3_int64 size) {
        if (Cause cause = m_file.write(data, size); !cause.isEmpty()) return cause;
        advanceBy(size);
        return {};
    }

    // Allocates the whole file up front, which makes writing it out cheaper. Only a hint: the
    // writes that follow meet and report any real shortage of space.
    void reserve(sqlite3_int64 size) {
        m_size = size;
        ::fallocate(m_file.descriptor(), 0, 0, static_cast<off_t>(size));
    }

    // For copies that the engine writes.
    void reportProgress(sqlite3_int64 done, sqlite3_int64 total) { m_progress.reach(done, total); }

    // Copies size bytes of source, from its start, inside the kernel.
    Cause copyFrom(int source, sqlite3_int64 size) {
        for (off_t offset = 0; offset < size;) {
            const auto piece = static_cast<size_t>(std::min(size - offset, kWritebackBytes));
            const ssize_t copied = ::sendfile(m_file.descriptor(), source, &offset, piece);
            if (copied < 0 && errno == EINTR) continue;
            if (copied < 0) return m_file.failureOn(QStringLiteral("copying into"));
            if (copied == 0) return QStringLiteral("the database file ended early");
            advanceBy(copied);
        }
        return {};
    }

    Cause flush() {
        m_writeback.reset();
        return m_file.flush();
    }

    // An online backup keeps the source's write-ahead-log mark in the header (bytes 18 and 19,
    // 2 for the log, 1 for a rollback journal), and a copy so marked would grow a log and an
    // index file beside it when opened. The copy is made a rollback-journal database, as the
    // engine marks one when it leaves write-ahead-log mode.
    Cause markRollbackJournal() {
        static constexpr char kRollbackJournal[] = {1, 1};
        if (::pwrite(m_file.descriptor(), kRollbackJournal, 2, 18) == 2) return {};
        return m_file.failureOn(QStringLiteral("marking"));
    }

    Cause replaceTarget() { return m_file.commit(); }

private:
    // Without a thread to spare the closing flush does all the writing.
    void startWriteback() {
        try {
            m_writeback.emplace(m_file.descriptor());
        } catch (const std::system_error&) {
        }
    }

    void advanceBy(sqlite3_int64 bytes) {
        m_written += bytes;
        if (m_writeback) m_writeback->advanceTo(m_written);
        m_progress.reach(m_written, m_size);
    }

    FileReplacement m_file;
    ProgressCounter m_progress;
    sqlite3_int64 m_size = 0;
    sqlite3_int64 m_written = 0;
    std::optional<BackgroundWriteback> m_writeback;
};

const QString kSourceName = QStringLiteral("the database file");

// Opens the source read-only and takes a read transaction: in rollback-journal mode its shared
// lock keeps writers from committing until the transaction ends, so the file stays consistent.
Cause openLockedSource(const QString& source, Database* database) {
    // Its own mutex lets the copy and the page check share the connection.
    if (Cause cause = openDatabase(source, SQLITE_OPEN_READONLY | SQLITE_OPEN_FULLMUTEX,
                                   kSourceName, database);
        !cause.isEmpty()) {
        return cause;
    }
    // The page check reads the whole file; a memory map spares it a system call per page.
    sqlite3_exec(database->get(), "PRAGMA mmap_size = 4294967296", nullptr, nullptr, nullptr);
    if (Cause cause = execute(database->get(), "BEGIN", kSourceName); !cause.isEmpty())
        return cause;
    return execute(database->get(), "SELECT count(*) FROM sqlite_master", kSourceName);
}

// The file that the engine has open and locked, as a byte copy needs it. It is asked of the
// engine before the copy starts, so that the copy can run beside a query on the connection.
struct LockedFile {
    sqlite3* db = nullptr;
    sqlite3_file* file = nullptr;
    sqlite3_int64 size = 0;
    QByteArray path;  // empty when the path no longer leads to the file
};

Cause lockedFileOf(sqlite3* db, LockedFile* locked) {
    locked->db = db;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &locked->file) != SQLITE_OK ||
        !locked->file || !locked->file->pMethods ||
        locked->file->pMethods->xFileSize(locked->file, &locked->size) != SQLITE_OK) {
        return QStringLiteral("the size of the database file cannot be read");
    }
    const char* path = sqlite3_db_filename(db, "main");
    int moved = 1;
    if (path && sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK &&
        !moved) {
        locked->path = path;
    }
    return {};
}

// A descriptor of our own for the file at path, or -1 when the path leads elsewhere by now.
int openSameFile(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    struct stat opened {};
    struct stat named {};
    if (fd >= 0 && ::fstat(fd, &opened) == 0 && ::stat(path.constData(), &named) == 0 &&
        isSameFile(opened, named)) {
        return fd;
    }
    if (fd >= 0) ::close(fd);
    return -1;
}

// Copies inside the kernel from a descriptor of our own, so the bytes never pass through this
// process. Record locks belong to a descriptor table (on Linux), and closing any descriptor of a
// file drops every lock that table holds on the file: the engine's read lock, and those of any
// other connection to the file in this process. So the descriptor lives on a thread with a table of
// its own, where closing it leaves all of them in place. No outcome, and nothing copied, where that
// cannot be done: a sandbox may forbid the table of its own, the path may lead elsewhere by now.
std::optional<Cause> copyInKernel(const LockedFile& locked, TemporaryCopy& copy) {
    if (locked.path.isEmpty()) return std::nullopt;
    std::optional<Cause> outcome;
    const auto copyOnOwnTable = [&] {
        if (::unshare(CLONE_FILES) != 0) return;
        const int source = openSameFile(locked.path);
        if (source < 0) return;
        ::posix_fadvise(source, 0, 0, POSIX_FADV_SEQUENTIAL);
        outcome = copy.copyFrom(source, locked.size);
        ::close(source);
    };
    try {
        std::thread(copyOnOwnTable).join();
    } catch (const std::system_error&) {
        return std::nullopt;
    }
    return outcome;
}

// Reads through the engine's own file handle, in pieces.
Cause readThroughEngine(const LockedFile& locked, TemporaryCopy& copy) {
    std::vector<char> buffer(static_cast<size_t>(std::min(locked.size, kChunkBytes)));
    for (sqlite3_int64 offset = 0; offset < locked.size;) {
        const int length = static_cast<int>(std::min(locked.size - offset, kChunkBytes));
        const int read = locked.file->pMethods->xRead(locked.file, buffer.data(), length, offset);
        if (read != SQLITE_OK)
            return QStringLiteral("reading the database file failed (%1)")
                .arg(sqlite3_errstr(read));
        if (Cause cause = copy.write(buffer.data(), length); !cause.isEmpty()) return cause;
        offset += length;
    }
    return {};
}

// Holds the connection's mutex while it reads, as the engine's own reads do, so that a query
// beside the copy waits for it.
Cause copyThroughEngine(const LockedFile& locked, TemporaryCopy& copy) {
    sqlite3_mutex* mutex = sqlite3_db_mutex(locked.db);
    sqlite3_mutex_enter(mutex);
    const Cause copied = readThroughEngine(locked, copy);
    sqlite3_mutex_leave(mutex);
    return copied;
}

// Copies the file byte for byte as the engine sees it under its read lock.
Cause copyFileBytes(const LockedFile& locked, TemporaryCopy& copy) {
    if (std::optional<Cause> outcome = copyInKernel(locked, copy)) return *outcome;
    return copyThroughEngine(locked, copy);
}

// A WAL database keeps committed pages outside its main file; the online backup gathers them
// into one consistent file.
Cause backUpInto(sqlite3* source, TemporaryCopy& copy) {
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
    int stepped = SQLITE_OK;
    while (stepped == SQLITE_OK) {
        stepped = sqlite3_backup_step(backup, kBackupStepPages);
        const int total = sqlite3_backup_pagecount(backup);
        copy.reportProgress(total - sqlite3_backup_remaining(backup), total);
    }
    sqlite3_backup_finish(backup);
    if (stepped == SQLITE_DONE) return copy.markRollbackJournal();
    if (stepped == SQLITE_BUSY || stepped == SQLITE_LOCKED)
        return {QStringLiteral("the database file is in use by another program"), true};
    return QStringLiteral("the backup into %1 failed (%2)")
        .arg(quoted(copy.path()), sqlite3_errstr(stepped));
}

// Copies what the source connection reads and puts the copy on disk, while the pages of that
// same snapshot, which the copy holds, are checked beside it. The read transaction lasts until
// both are done.
Cause copyContents(sqlite3* source, TemporaryCopy& copy) {
    QString mode;
    queryFirst(source, "PRAGMA journal_mode", QString(), &mode);
    const bool writeAheadLog = mode.compare("wal", Qt::CaseInsensitive) == 0;
    LockedFile locked;
    if (!writeAheadLog) {
        if (Cause cause = lockedFileOf(source, &locked); !cause.isEmpty()) return cause;
        copy.reserve(locked.size);
    }
    const auto copyAndFlush = [&]() -> Cause {
        const Cause copied = writeAheadLog ? backUpInto(source, copy) : copyFileBytes(locked, copy);
        return copied.isEmpty() ? copy.flush() : copied;
    };
    return flushWhileChecking(copyAndFlush, [source] { return checkPages(source, kSourceName); });
}

// A target that is a database may be open in another program, or hold a transaction that a
// crashed program left in its journal or its write-ahead log; renamed over, either would be
// played into the new file. Leaving write-ahead-log mode folds the log back into the old target
// and removes it, and an exclusive lock then rolls a left transaction back and keeps others out
// until the new file is in place. Only a lock held by another program refuses the copy: a target
// that is not a whole database, damaged or no database at all, is simply replaced.
Cause lockTarget(const QString& target, Database* lock) {
    if (!QFileInfo::exists(target)) return {};
    const QString what = QStringLiteral("the target file");
    Database database;
    if (Cause cause = openDatabase(target, SQLITE_OPEN_READWRITE, what, &database);
        !cause.isEmpty()) {
        return cause;
    }
    sqlite3* db = database.get();
    QString mode;
    queryFirst(db, "PRAGMA journal_mode = DELETE", what, &mode);
    if (mode == QStringLiteral("delete") && execute(db, "BEGIN EXCLUSIVE", what).isEmpty()) {
        *lock = std::move(database);
        return {};
    }
    // A log that cannot be folded back is still in use.
    if (mode == QStringLiteral("wal"))
        return {QStringLiteral("%1 is in use by another program").arg(what), true};
    return isBusy(db) ? databaseFailure(db, what) : Cause();
}

Cause copyThroughTemporaryFile(const QString& source, const QString& target,
                               const ProgressReport& progress) {
    Database database;
    if (Cause cause = openLockedSource(source, &database); !cause.isEmpty()) return cause;
    TemporaryCopy copy(target, progress);
    if (Cause cause = copy.create(); !cause.isEmpty()) return cause;
    if (Cause cause = copyContents(database.get(), copy); !cause.isEmpty()) return cause;
    database.reset();  // ends the read transaction: writers may go on
    if (Cause cause = checkHoldsTables(copy.path(), kSourceName); !cause.isEmpty()) return cause;
    Database targetLock;
    if (Cause cause = lockTarget(copy.destination(), &targetLock); !cause.isEmpty()) return cause;
    return copy.replaceTarget();
}

}  // namespace

DatabaseFileResult copyDatabaseFile(const QString& source, const QString& target,
                                    const ProgressReport& progress) {
    const QString from = nativePath(source);
    const QString to = nativePath(target);
    Cause cause = checkPaths(from, to);
    if (cause.isEmpty()) cause = copyThroughTemporaryFile(from, to, progress);
    return resultOf(QStringLiteral("Cannot copy %1 to %2").arg(quoted(from), quoted(to)), cause);
}
