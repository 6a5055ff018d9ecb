#pragma once

#include <QByteArray>
#include <QString>

// Replaces a file whole or not at all. The new contents go to a hidden temporary file beside the
// file they replace; only once they are written and on disk is that file renamed over the old
// one, and the folder flushed so the rename lasts. Anything else leaves the old file as it was
// and removes the temporary file. A target that is a symbolic link keeps its link: the file it
// names receives the contents, as a copy command would do.
//
// Each step answers with the cause of its failure, or an empty text when it succeeded.
class FileReplacement {
public:
    explicit FileReplacement(const QString& target);
    // The same through the temporary file at temporaryPath instead of one of its own naming.
    FileReplacement(const QString& target, const QString& temporaryPath);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // The file that will be replaced: the target, or the file its link names.
    QString destination() const { return m_destination; }
    QString temporaryPath() const { return m_path; }
    // The temporary file's descriptor while it is open, for writers that copy inside the kernel.
    int descriptor() const { return m_fd; }

    // Makes the temporary file, first removing temporary files of this naming that an earlier,
    // interrupted replacement left beside the destination, or what such a replacement left at the
    // temporary path it was given.
    QString create();
    QString write(const char* data, qint64 size);
    // Puts what has been written on disk.
    QString flush();
    // Renames the temporary file over the destination; call after flush.
    QString commit();
    // A failure on the temporary file, naming the action and the cause the system gives.
    QString failureOn(const QString& action) const;

private:
    QString createNamed();

    QString m_destination;
    QString m_path;
    bool m_named = false;
    int m_fd = -1;
    bool m_committed = false;
};

// Replaces the file at path with bytes, as FileReplacement does; the reason when it cannot.
QString replaceFileContents(const QString& path, const QByteArray& bytes);

// Removes the temporary files that replacements of target left behind when they were killed.
// Only files of this naming that no running replacement holds are removed.
void removeLeftoverTemporaries(const QString& target);
