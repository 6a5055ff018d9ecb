#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QString>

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
    QString path;  // normalised: no leading or trailing backslash
};

// The registry: one SQLite file holding keys and typed values, kept as bytes. Several
// processes may read and write it at once.
class RegistryStore {
public:
    // Opens (creating when missing) the store file. No value on failure, with the reason in error.
    static std::unique_ptr<RegistryStore> open(const QString& file, QString* error = nullptr);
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

private:
    explicit RegistryStore(sqlite3* db);
    sqlite3* m_db;
};
