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

// Every file below a folder, hidden ones included, with its bytes.
QMap<QString, QByteArray> folderContents(const QString& folder);
