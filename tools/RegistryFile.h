#pragma once

#include <optional>

#include <QByteArray>
#include <QList>
#include <QString>

#include "platform/os/RegistryStore.h"

// Registry files: the text form of keys and values below HKEY_LOCAL_MACHINE, read by an import
// and written by an export of the registry store. UTF-8 text (an optional byte order mark) or,
// as the registry editor writes them, UTF-16LE text after its byte order mark; LF or CRLF line
// ends; first line "Windows Registry Editor Version 5.00". Names and depths beyond the limits of
// the registry (key names of 255 characters, 512 levels of keys, value names of 16,383
// characters, no NUL in a key name) make a file malformed.

// One change a registry file asks for. Key paths are below HKEY_LOCAL_MACHINE.
struct RegistryChange {
    enum class Kind { CreateKey, DeleteKeyTree, SetValue, DeleteValue };
    Kind kind = Kind::CreateKey;
    QString keyPath;
    QString valueName;  // empty for the default value "@"
    RegistryType type = RegistryType::None;
    QByteArray data;
};

// The changes of a registry file in file order. No value when the text is malformed, with a
// message naming the file and the line in error.
std::optional<QList<RegistryChange>> parseRegistryFile(const QByteArray& content,
                                                       const QString& fileName,
                                                       QString* error = nullptr);

// Applies the changes in one transaction: all of them or, on failure, none.
bool applyRegistryChanges(RegistryStore& store, const QList<RegistryChange>& changes,
                          QString* error = nullptr);

// Reads, checks and applies a whole registry file; the store is unchanged when anything fails.
bool importRegistryFile(RegistryStore& store, const QString& fileName, QString* error = nullptr);

// The registry file of the key at keyPath (below HKEY_LOCAL_MACHINE, "" for the whole store) and
// every key below it. No value when the key does not exist or the store cannot be read.
std::optional<QByteArray> exportRegistry(RegistryStore& store, const QString& keyPath,
                                         QString* error = nullptr);

// An exported file in the registry editor's own form: UTF-16LE with a byte order mark, CRLF line
// ends.
QByteArray inRegistryEditorForm(const QByteArray& utf8File);

// The path below HKEY_LOCAL_MACHINE of a full key name such as
// "HKEY_LOCAL_MACHINE\Software\Brellin\Tovira" (the short root name "HKLM" is taken too).
std::optional<QString> keyPathBelowRoot(const QString& fullName, QString* error = nullptr);
