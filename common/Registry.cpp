#include "common/Registry.h"

#include "platform/os/Paths.h"

namespace {

// The text of a REG_SZ value: its bytes up to the first NUL, or all of them when none ends it.
std::optional<QString> readStringValue(RegistryStore& store, const RegistryKey& key,
                                       const QString& valueName) {
    const auto info = store.queryValueInfo(key, valueName);
    if (!info || info->type != RegistryType::String) return std::nullopt;
    auto data = store.queryValueData(key, valueName, info->size);
    if (!data) return std::nullopt;
    const qsizetype end = data->indexOf('\0');
    if (end >= 0) data->truncate(end);
    return QString::fromLocal8Bit(*data);
}

}  // namespace

std::optional<QString> ReadRegistryString(RootKey root, const QString& keyPath,
                                          const QString& valueName) {
    const auto store = RegistryStore::openForReading(registryStorePath());
    if (!store) return std::nullopt;
    auto key = store->openKey(root, keyPath);
    if (!key) return std::nullopt;
    const auto text = readStringValue(*store, *key, valueName);
    store->closeKey(*key);
    return text;
}

bool WriteRegistryString(RootKey root, const QString& keyPath, const QString& valueName,
                         const QString& text) {
    const auto store = RegistryStore::open(registryStorePath());
    if (!store) return false;
    auto key = store->createKey(root, keyPath);
    if (!key) return false;
    // Byte length of the text, no terminating NUL: a reader takes the value whole.
    const bool stored = store->setValue(*key, valueName, RegistryType::String, text.toLocal8Bit());
    store->closeKey(*key);
    return stored;
}
