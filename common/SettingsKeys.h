#pragma once

#include <QString>

#include "common/Registry.h"

// The product key and its subkeys below HKEY_LOCAL_MACHINE. Readers name keys with a trailing
// backslash; writers name the subkeys without one. Both spellings name the same key.
inline constexpr char kProductKey[] = "Software\\Brellin\\Tovira\\";
inline constexpr char kDatabaseKey[] = "Software\\Brellin\\Tovira\\Database\\";
inline constexpr char kCompanyInformationKey[] = "Software\\Brellin\\Tovira\\Company Information\\";
inline constexpr char kInvoiceParametersKey[] = "Software\\Brellin\\Tovira\\Invoice Parameters\\";
inline constexpr char kDatabaseWriteKey[] = "Software\\Brellin\\Tovira\\Database";
inline constexpr char kInvoiceParametersWriteKey[] =
    "Software\\Brellin\\Tovira\\Invoice Parameters";

// A setting's text; no value reads as the empty text.
inline QString readSetting(const char* keyPath, const QString& valueName) {
    return ReadRegistryString(RootKey::LocalMachine, keyPath, valueName).value_or(QString());
}

// Stores one setting; false when it could not be stored.
inline bool writeSetting(const char* keyPath, const QString& valueName, const QString& text) {
    return WriteRegistryString(RootKey::LocalMachine, keyPath, valueName, text);
}
