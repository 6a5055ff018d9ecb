#pragma once

#include <sys/types.h>

#include <functional>

#include <QMap>
#include <QString>

// Runs work in a child process that ends with work's answer as its exit code.
pid_t forkChild(const std::function<int()>& work);
// The child's exit code; -1 when it did not end normally (killed, for instance).
int exitCodeOf(pid_t child);
// Runs work in a child that may write at most bytes into any one file, as on a full disk: the
// write that would pass the limit fails with "File too large". Returns work's answer.
int runWithFileSizeLimit(qint64 bytes, const std::function<int()>& work);

// A connection of another program: a child process opens a database file, runs statements on it
// (BEGIN EXCLUSIVE, say) and holds the locks they took until the object goes; then it closes
// the connection, rolling back what it left open.
class ChildHoldingDatabase {
public:
    ChildHoldingDatabase(const QString& file, const QString& statements);
    ~ChildHoldingDatabase();
    ChildHoldingDatabase(const ChildHoldingDatabase&) = delete;
    ChildHoldingDatabase& operator=(const ChildHoldingDatabase&) = delete;

    // Whether the statements ran and their locks are held.
    bool isHolding() const { return m_holding; }
    // Lets the child close its connection; returns its exit code.
    int release();

private:
    int m_release = -1;
    pid_t m_child = -1;
    bool m_holding = false;
};

// Every file below a folder, hidden ones included, with its bytes.
QMap<QString, QByteArray> folderContents(const QString& folder);
