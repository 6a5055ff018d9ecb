#pragma once

#include <optional>

#include <QString>

#include "platform/os/RegistryStore.h"

// The only registry access of the programs: string values below a predefined root key.

// The value's text, or no value for a missing key or value or a value that is not REG_SZ.
std::optional<QString> ReadRegistryString(RootKey root, const QString& keyPath,
                                          const QString& valueName);

// Stores text as a REG_SZ value, creating the key and its missing parents.
// Returns false when the value could not be stored.
bool WriteRegistryString(RootKey root, const QString& keyPath, const QString& valueName,
                         const QString& text);
