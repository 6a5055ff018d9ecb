/*
 * Keeps registry keys and typed values in an SQLite file: the keys table has one row per key, with
 * its path case-folded for lookup and as first spelled, and key_values holds each key's values by
 * case-folded name. Opening sets up the connection (busy timeout, write-ahead log, schema on first
 * use), and every change runs through transaction, which lets inner changes join an outer
 * transaction. Each failing call leaves its reason in m_lastError through fail or execute.
 * Statement wraps one prepared query, and keyNames checks a key path before any query uses it.
 */
#include "platform/os/RegistryStore.h"

#include <sqlite3.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

// How long a call waits for another process's lock before giving up; also bounds the retries of
// useWriteAheadLog.
constexpr int kBusyTimeoutMs = 10000;
constexpr int kRetryPauseMs = 10;
constexpr int kSchemaVersion = 1;

// The last INSERT adds the row of the root key itself, with an empty path; createKey needs it as
// the parent of every first-level key. 2147483650 is 0x80000002, the number of
// RootKey::LocalMachine.
constexpr const char* kSchema = R"(
CREATE TABLE keys(
    id INTEGER PRIMARY KEY,
    root INTEGER NOT NULL,
    norm_path TEXT NOT NULL,
    path TEXT NOT NULL,
    UNIQUE(root, norm_path));
CREATE TABLE key_values(
    key_id INTEGER NOT NULL REFERENCES keys(id),
    norm_name TEXT NOT NULL,
    name TEXT NOT NULL,
    type INTEGER NOT NULL,
    data BLOB NOT NULL,
    UNIQUE(key_id, norm_name));
INSERT INTO keys(root, norm_path, path) VALUES(2147483650, '', '');
PRAGMA user_version = 1;
)";

// The keys of root ?1 at normalised path ?2 and below it ('' stands for the whole root).
#define TOVIRA_SUBTREE                                                                          \
    "root = ?1 AND (?2 = '' OR norm_path = ?2 OR substr(norm_path, 1, length(?2) + 1) = ?2 || " \
    "'\\')"

// One prepared statement, finalised when it goes out of scope.
class Statement {
public:
    // A failed prepare leaves its status in m_status, so check ignores later binds and nextRow
    // never steps.
    Statement(sqlite3* db, const char* sql) : m_db(db) {
        m_status = sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr);
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, const QString& text) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, needed because utf8 is destroyed when bind
        // returns.
        const QByteArray utf8 = text.toUtf8();
        return check(sqlite3_bind_text(m_stmt, index, utf8.constData(),
                                       static_cast<int>(utf8.size()), SQLITE_TRANSIENT));
    }
    Statement& bind(int index, qint64 number) {
        return check(sqlite3_bind_int64(m_stmt, index, number));
    }
    // Bound as its number, so LocalMachine matches the 2147483650 of the schema's root row.
    Statement& bind(int index, RootKey root) { return bind(index, static_cast<qint64>(root)); }
    Statement& bindBlob(int index, const QByteArray& data) {
        return check(sqlite3_bind_blob(m_stmt, index, data.constData(),
                                       static_cast<int>(data.size()), SQLITE_TRANSIENT));
    }

    // True while rows come; false at the end or on failure (see failed()).
    bool nextRow() {
        // A statement that failed or reached its end is not stepped again, so failed() and error()
        // still describe it.
        if (m_status != SQLITE_OK && m_status != SQLITE_ROW) return false;
        m_status = sqlite3_step(m_stmt);
        return m_status == SQLITE_ROW;
    }
    // Runs a statement that returns no rows.
    bool run() {
        nextRow();
        return m_status == SQLITE_DONE;
    }
    bool failed() const { return m_status != SQLITE_OK && m_status != SQLITE_DONE; }
    // Reads the connection's latest message, so it must be taken before another statement on the
    // same connection runs.
    QString error() const { return QString::fromUtf8(sqlite3_errmsg(m_db)); }

    qint64 integer(int column) const { return sqlite3_column_int64(m_stmt, column); }
    QString text(int column) const {
        // The text is fetched before the byte count, so the count is of the UTF-8 form.
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column)),
                                 sqlite3_column_bytes(m_stmt, column));
    }
    QByteArray blob(int column) const {
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(m_stmt, column)),
                          sqlite3_column_bytes(m_stmt, column));
    }
    bool isNull(int column) const { return sqlite3_column_type(m_stmt, column) == SQLITE_NULL; }

private:
    Statement& check(int status) {
        // Only the first failing status is kept.
        if (m_status == SQLITE_OK) m_status = status;
        return *this;
    }

    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
    int m_status;
};

// The names along a key path. A trailing backslash names the same key; an empty name inside the
// path makes it invalid.
std::optional<QStringList> keyNames(const QString& path) {
    // "Software\\Letters\\" gives Software and Letters; "" or "\\" gives no names, the root key
    // itself; "A\\\\B" and "\\A" hold an empty name and are invalid.
    QString trimmed = path;
    if (trimmed.endsWith(QLatin1Char('\\'))) trimmed.chop(1);
    if (trimmed.isEmpty()) return QStringList{};
    const QStringList names = trimmed.split(QLatin1Char('\\'));
    if (names.contains(QString())) return std::nullopt;
    return names;
}

// "Setup" and "SETUP" fold to the same text, which makes paths and names case-insensitive.
QString normalised(const QString& name) { return name.toCaseFolded(); }

QString normalisedPath(const QStringList& names) {
    return normalised(names.join(QLatin1Char('\\')));
}

}  // namespace

std::unique_ptr<RegistryStore> RegistryStore::open(const QString& file, QString* error) {
    const auto report = [error](const QString& reason) {
        if (error) *error = reason;
        return nullptr;
    };
    const QString folder = QFileInfo(file).absolutePath();
    if (!QDir().mkpath(folder))
        return report(QStringLiteral("cannot create folder %1").arg(folder));

    sqlite3* db = nullptr;
    const int status = sqlite3_open_v2(QFile::encodeName(file).constData(), &db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // The store is made even when opening failed, because SQLite may still return a handle that
    // must be closed, and the reason is read from it.
    std::unique_ptr<RegistryStore> store(new RegistryStore(db));
    if (status != SQLITE_OK) store->fail(QString::fromUtf8(sqlite3_errmsg(db)));
    if (status != SQLITE_OK || !store->prepareForUse())
        return report(
            QStringLiteral("cannot open registry store %1: %2").arg(file, store->lastError()));
    return store;
}

// A reader that may write leaves the store as tidy as a writer does (its write-ahead log is
// folded back into the file and removed on closing). When the log's index cannot be made, for want
// of room or of the right to write in the folder, the file alone holds every committed value,
// unless a log with changes is left beside it, and is read as it stands.
std::unique_ptr<RegistryStore> RegistryStore::openForReading(const QString& file, QString* error) {
    const auto report = [&](const QString& reason) {
        if (error) *error = QStringLiteral("cannot read registry store %1: %2").arg(file, reason);
        return nullptr;
    };
    if (!QFileInfo(file).isFile()) return report(QStringLiteral("the file does not exist"));
    // Read-write first, so closing can fold the log back into the file and remove it.
    auto store = openExisting(QFile::encodeName(file), SQLITE_OPEN_READWRITE);
    if (store->hasCurrentSchema()) return store;
    const QString reason = store->lastError();
    // A non-empty log holds committed changes that the file alone may lack; reading the file as it
    // stands would miss them.
    if (QFileInfo(file + QStringLiteral("-wal")).size() > 0) return report(reason);
    const QByteArray asItStands =
        QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toEncoded() + "?immutable=1";
    store = openExisting(asItStands, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    if (store->hasCurrentSchema()) return store;
    return report(reason);
}

// Never creates the file; a failure to open is kept as the store's last error.
std::unique_ptr<RegistryStore> RegistryStore::openExisting(const QByteArray& name, int flags) {
    // The flags never hold SQLITE_OPEN_CREATE, so a missing file fails to open.
    sqlite3* db = nullptr;
    const int status = sqlite3_open_v2(name.constData(), &db, flags, nullptr);
    std::unique_ptr<RegistryStore> store(new RegistryStore(db));
    if (status == SQLITE_OK)
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
    else
        store->fail(QString::fromUtf8(sqlite3_errmsg(db)));
    return store;
}

RegistryStore::RegistryStore(sqlite3* db) : m_db(db) {}

RegistryStore::~RegistryStore() { sqlite3_close_v2(m_db); }

// Write-ahead logging lets readers go on while one process writes; the busy timeout makes
// writers queue instead of failing. A commit survives a crash of the program; like the registry
// it replaces, the store leaves flushing to the disk to the system.
bool RegistryStore::prepareForUse() {
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    if (!useWriteAheadLog() || !execute("PRAGMA synchronous = NORMAL")) return false;
    const auto schemaVersion = [this]() -> std::optional<qint64> {
        Statement query(m_db, "PRAGMA user_version");
        if (query.nextRow()) return query.integer(0);
        fail(query.error());
        return std::nullopt;
    };
    const auto version = schemaVersion();
    if (!version) return false;
    // A current store needs no write transaction.
    if (*version == kSchemaVersion) return true;
    // BEGIN IMMEDIATE takes the write lock, so two processes setting up the same new file run one
    // after the other; the second finds version 1 and does nothing.
    return transaction([&] {
        const auto current = schemaVersion();  // another process may have created it meanwhile
        if (!current) return false;
        if (*current == kSchemaVersion) return true;
        if (*current != 0) return fail(QStringLiteral("unknown store version %1").arg(*current));
        // The schema sets user_version in the same transaction, so a crash before the commit
        // leaves version 0 and no tables.
        return execute(kSchema);
    });
}

// A store made by this version; false, with the reason, for any other, or when it could not be
// opened or read.
bool RegistryStore::hasCurrentSchema() {
    // A failed open left its reason here.
    if (!m_lastError.isEmpty()) return false;
    Statement query(m_db, "PRAGMA user_version");
    if (!query.nextRow()) return fail(query.error());
    const qint64 version = query.integer(0);
    return version == kSchemaVersion ||
           fail(QStringLiteral("unknown store version %1").arg(version));
}

// Switching a new store to write-ahead logging does not wait for other processes that open it
// at the same moment: it is tried again until the busy timeout.
bool RegistryStore::useWriteAheadLog() {
    // Retries every 10 ms until 10 s have passed; only SQLITE_BUSY is retried.
    const QDeadlineTimer deadline(kBusyTimeoutMs);
    while (!execute("PRAGMA journal_mode = WAL")) {
        if (sqlite3_errcode(m_db) != SQLITE_BUSY || deadline.hasExpired()) return false;
        sqlite3_sleep(kRetryPauseMs);
    }
    return true;
}

// sqlite3_exec runs each statement of sql in turn, which kSchema needs; the message SQLite
// allocates is released with sqlite3_free.
bool RegistryStore::execute(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    m_lastError = QString::fromUtf8(message);
    sqlite3_free(message);
    return false;
}

// Returns false, so callers can write "return fail(...)" or "run() || fail(...)".
bool RegistryStore::fail(const QString& reason) {
    m_lastError = reason;
    return false;
}

std::optional<QStringList> RegistryStore::validKeyNames(const QString& path) {
    auto names = keyNames(path);
    if (!names) fail(QStringLiteral("invalid key path %1").arg(path));
    return names;
}

bool RegistryStore::transaction(const std::function<bool()>& changes) {
    // Inner changes join the outer transaction; their false reaches the outer changes, which
    // decide.
    if (m_inTransaction) return changes();
    // IMMEDIATE takes the write lock at the start, waiting up to the busy timeout.
    if (!execute("BEGIN IMMEDIATE")) return false;
    m_inTransaction = true;
    const bool changed = changes();
    // Cleared before commit, so later calls begin their own transaction whatever the outcome.
    m_inTransaction = false;
    if (changed && execute("COMMIT")) return true;
    // Saved before ROLLBACK, whose own failure would overwrite m_lastError.
    const QString reason = m_lastError;
    execute("ROLLBACK");
    return fail(reason);
}

std::optional<RegistryKey> RegistryStore::openKey(RootKey root, const QString& path) {
    const auto names = validKeyNames(path);
    if (!names) return std::nullopt;
    Statement query(m_db, "SELECT id, path FROM keys WHERE root = ?1 AND norm_path = ?2");
    query.bind(1, root).bind(2, normalisedPath(*names));
    // The key carries the stored spelling: opening "SOFTWARE\\X" returns "Software\\X" when it was
    // created so.
    if (query.nextRow()) return RegistryKey{root, query.text(1), query.integer(0)};
    // No row and no failure means the key is missing.
    fail(query.failed() ? query.error() : QStringLiteral("key %1 does not exist").arg(path));
    return std::nullopt;
}

std::optional<RegistryKey> RegistryStore::createKey(RootKey root, const QString& path) {
    const auto names = validKeyNames(path);
    if (!names) return std::nullopt;
    if (auto existing = openKey(root, path)) return existing;
    // Each missing key takes its parent's spelling followed by its own name.
    const bool created = transaction([&] {
        QString parent;
        for (const QString& name : *names) {
            const QString child = parent.isEmpty() ? name : parent + QLatin1Char('\\') + name;
            Statement insert(m_db,
                             "INSERT INTO keys(root, norm_path, path) "
                             "SELECT ?1, ?2, CASE WHEN path = '' THEN ?3 ELSE path || '\\' || ?3 "
                             "END FROM keys WHERE root = ?1 AND norm_path = ?4 "
                             "ON CONFLICT(root, norm_path) DO NOTHING");
            insert.bind(1, root)
                .bind(2, normalised(child))
                .bind(3, name)
                .bind(4, normalised(parent));
            if (!insert.run()) return fail(insert.error());
            parent = child;
        }
        return true;
    });
    if (!created) return std::nullopt;
    // Opened again for the new key's id and stored spelling.
    return openKey(root, path);
}

// Row ids given by SQLite start at 1, so id 0 names no key: reads find nothing and setValue fails.
void RegistryStore::closeKey(RegistryKey& key) { key.id = 0; }

std::optional<RegistryValueInfo> RegistryStore::queryValueInfo(const RegistryKey& key,
                                                               const QString& name) {
    Statement query(
        m_db, "SELECT type, length(data) FROM key_values WHERE key_id = ?1 AND norm_name = ?2");
    query.bind(1, key.id).bind(2, normalised(name));
    if (query.nextRow())
        return RegistryValueInfo{static_cast<RegistryType>(query.integer(0)), query.integer(1)};
    fail(query.failed() ? query.error() : QStringLiteral("value %1 does not exist").arg(name));
    return std::nullopt;
}

std::optional<QByteArray> RegistryStore::queryValueData(const RegistryKey& key, const QString& name,
                                                        qsizetype bufferSize) {
    Statement query(m_db, "SELECT data FROM key_values WHERE key_id = ?1 AND norm_name = ?2");
    query.bind(1, key.id).bind(2, normalised(name));
    if (!query.nextRow()) {
        fail(query.failed() ? query.error() : QStringLiteral("value %1 does not exist").arg(name));
        return std::nullopt;
    }
    QByteArray data = query.blob(0);
    // A 12-byte value with bufferSize 8 fails and returns no part of the data.
    if (data.size() > bufferSize) {
        fail(QStringLiteral("value %1 does not fit in %2 bytes")
                 .arg(name, QString::number(bufferSize)));
        return std::nullopt;
    }
    return data;
}

bool RegistryStore::setValue(const RegistryKey& key, const QString& name, RegistryType type,
                             const QByteArray& data) {
    return transaction([&] {
        // Selecting from keys inserts nothing when the id names no row (closed or deleted key). An
        // update changes type and data but keeps the name's first spelling and its rowid.
        Statement upsert(m_db,
                         "INSERT INTO key_values(key_id, norm_name, name, type, data) "
                         "SELECT id, ?2, ?3, ?4, ?5 FROM keys WHERE id = ?1 "
                         "ON CONFLICT(key_id, norm_name) DO UPDATE "
                         "SET type = excluded.type, data = excluded.data");
        upsert.bind(1, key.id)
            .bind(2, normalised(name))
            .bind(3, name)
            .bind(4, static_cast<qint64>(type))
            .bindBlob(5, data);
        if (!upsert.run()) return fail(upsert.error());
        // Counts the rows changed by the upsert just run; 0 means the key row was missing.
        if (sqlite3_changes(m_db) == 0)
            return fail(QStringLiteral("key %1 is not open").arg(key.path));
        return true;
    });
}

bool RegistryStore::deleteValue(const RegistryKey& key, const QString& name) {
    return transaction([&] {
        Statement remove(m_db, "DELETE FROM key_values WHERE key_id = ?1 AND norm_name = ?2");
        remove.bind(1, key.id).bind(2, normalised(name));
        // Deleting no row still ends in SQLITE_DONE, so a missing value is no failure.
        return remove.run() || fail(remove.error());
    });
}

bool RegistryStore::deleteKeyTree(RootKey root, const QString& path) {
    const auto names = validKeyNames(path);
    if (!names) return false;
    // "" and "\\" both name the root key.
    if (names->isEmpty()) return fail(QStringLiteral("a root key cannot be deleted"));
    const QString subtree = normalisedPath(*names);
    return transaction([&] {
        // Values go first, so no value is left pointing at a removed key. "Software\\A" matches
        // "software\\a" and "software\\a\\b" but not "software\\ab", since the prefix must be
        // followed by a backslash.
        Statement values(m_db,
                         "DELETE FROM key_values WHERE key_id IN "
                         "(SELECT id FROM keys WHERE " TOVIRA_SUBTREE ")");
        values.bind(1, root).bind(2, subtree);
        if (!values.run()) return fail(values.error());
        Statement keys(m_db, "DELETE FROM keys WHERE " TOVIRA_SUBTREE);
        keys.bind(1, root).bind(2, subtree);
        return keys.run() || fail(keys.error());
    });
}

std::optional<QList<RegistryKeyContents>> RegistryStore::readTree(RootKey root,
                                                                  const QString& path) {
    const auto names = validKeyNames(path);
    if (!names) return std::nullopt;
    // One statement reads one consistent state. Sorting with the separator below every other
    // character puts each key's children right after it.
    Statement query(m_db,
                    "SELECT k.id, k.path, v.name, v.type, v.data FROM keys k "
                    "LEFT JOIN key_values v ON v.key_id = k.id WHERE " TOVIRA_SUBTREE
                    " ORDER BY replace(k.norm_path, '\\', char(1)), v.rowid");
    query.bind(1, root).bind(2, normalisedPath(*names));
    QList<RegistryKeyContents> tree;
    qint64 currentKey = 0;
    while (query.nextRow()) {
        // Rows of one key come together because of the ORDER BY; 0 matches no key id, so the first
        // row always starts an entry.
        if (query.integer(0) != currentKey) {
            currentKey = query.integer(0);
            tree.append(RegistryKeyContents{query.text(1), {}});
        }
        // NULL marks a key with no values; the default value's name is empty, not NULL.
        if (!query.isNull(2))
            tree.last().values.append(RegistryValue{
                query.text(2), static_cast<RegistryType>(query.integer(3)), query.blob(4)});
    }
    // The loop stops both at the end and on failure; failed() tells which.
    if (query.failed()) {
        fail(query.error());
        return std::nullopt;
    }
    return tree;
}
