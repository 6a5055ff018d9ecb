#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct sqlite3;

// Predefined root keys, by their handle numbers.
enum class RootKey : std::uint32_t { LocalMachine = 0x80000002 };

enum class RegistryType : std::uint32_t {
    None = 0,
    String = 1,        // REG_SZ
    ExpandString = 2,  // REG_EXPAND_SZ
    Binary = 3,        // REG_BINARY
    Dword = 4,         // REG_DWORD
};

struct RegistryValueInfo {
    RegistryType type = RegistryType::None;
    qsizetype size = 0;  // bytes of data
};

// An open key of the store. Keys are named by their path below a root key; key paths and value
// names are case-insensitive, and a trailing backslash names the same key.
struct RegistryKey {
    RootKey root = RootKey::LocalMachine;
    QString path;   // normalised: no leading or trailing backslash
    qint64 id = 0;  // 0 once closed; a key deleted while open no longer answers
};

struct RegistryValue {
    QString name;  // spelled as when first stored; empty for the default value
    RegistryType type = RegistryType::None;
    QByteArray data;
};

struct RegistryKeyContents {
    QString path;  // spelled as when first created; empty for the root key itself
    QList<RegistryValue> values;
};

// The registry: one SQLite file holding keys and typed values, kept as bytes. Several
// processes may read and write it at once.
class RegistryStore {
public:
    // Opens (creating when missing) the store file. No value on failure, with the reason in error.
    static std::unique_ptr<RegistryStore> open(const QString& file, QString* error = nullptr);
    // Opens an existing store for reading alone: nothing is written, so a full disk or a
    // read-only folder does not keep the values from being read. Every change through it fails.
    // No value when the file is missing or cannot be read.
    static std::unique_ptr<RegistryStore> openForReading(const QString& file,
                                                         QString* error = nullptr);
    ~RegistryStore();
    RegistryStore(const RegistryStore&) = delete;
    RegistryStore& operator=(const RegistryStore&) = delete;

    // Opens an existing key; never creates one.
    std::optional<RegistryKey> openKey(RootKey root, const QString& path);
    // Opens a key, creating it with every missing parent.
    std::optional<RegistryKey> createKey(RootKey root, const QString& path);
    void closeKey(RegistryKey& key);

    // Type and size of a value, without its data; no value when the value is missing.
    std::optional<RegistryValueInfo> queryValueInfo(const RegistryKey& key, const QString& name);
    // The value's data, at most bufferSize bytes; no value when missing or the buffer is too small.
    std::optional<QByteArray> queryValueData(const RegistryKey& key, const QString& name,
                                             qsizetype bufferSize);
    bool setValue(const RegistryKey& key, const QString& name, RegistryType type,
                  const QByteArray& data);
    // A missing value is no failure.
    bool deleteValue(const RegistryKey& key, const QString& name);
    // Deletes the key with every key and value below it; a missing key is no failure, a root key
    // cannot be deleted.
    bool deleteKeyTree(RootKey root, const QString& path);

    // The key at path and every key below it, parents before children, each with its values in
    // the order they were first stored; empty when the key does not exist, no value on failure.
    std::optional<QList<RegistryKeyContents>> readTree(RootKey root, const QString& path);

    // Runs changes in one write transaction: everything they stored is kept, or nothing when
    // they return false or the commit fails.
    bool transaction(const std::function<bool()>& changes);

    // Why the last failing call failed.
    QString lastError() const { return m_lastError; }

private:
    explicit RegistryStore(sqlite3* db);
    static std::unique_ptr<RegistryStore> openExisting(const QByteArray& name, int flags);
    bool prepareForUse();
    bool hasCurrentSchema();
    bool useWriteAheadLog();
    bool execute(const char* sql);
    bool fail(const QString& reason);
    std::optional<QStringList> validKeyNames(const QString& path);

    sqlite3* m_db;
    bool m_inTransaction = false;
    QString m_lastError;
};
