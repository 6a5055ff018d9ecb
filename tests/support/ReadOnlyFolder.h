#pragma once

#include <QString>

// Makes a folder read-only for this process while the object lives: by its permissions, or for
// root, who writes past them, by the immutable attribute, where the file system has one.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // False where the folder could not be made read-only.
    bool isReadOnly() const { return m_readOnly; }

private:
    QString m_folder;
    bool m_readOnly = false;
};
