/*
 * Process helpers for tests. Forked children run a callback and report through their exit code,
 * one variant under a file size limit. ChildHoldingDatabase keeps an SQLite connection open in a
 * child across two pipes: one tells the parent whether the statements ran, the other holds the
 * child until the parent closes it. folderContents captures a folder tree for comparison.
 */
#include "tests/support/ChildProcess.h"

#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <QDirIterator>
#include <QFile>

#include "tests/support/TestPlatform.h"

pid_t forkChild(const std::function<int()>& work) {
    const pid_t child = fork();
    // _exit skips the atexit handlers and stdio flushing that the forked copy of the parent would
    // otherwise repeat.
    if (child == 0) _exit(work());
    return child;
}

int exitCodeOf(pid_t child) {
    int status = 0;
    // Exit codes run from 0 to 255, so -1 never collides with one.
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

int runWithFileSizeLimit(qint64 bytes, const std::function<int()>& work) {
    return exitCodeOf(forkChild([&] {
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing the
        // child.
        std::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limits are both set, so an unprivileged child cannot raise the limit
        // again.
        const rlimit limit{rlim_t(bytes), rlim_t(bytes)};
        setrlimit(RLIMIT_FSIZE, &limit);
        return work();
    }));
}

ChildHoldingDatabase::ChildHoldingDatabase(const QString& file, const QString& statements) {
    int ready[2];
    int release[2];
    if (pipe(ready) != 0) return;
    if (pipe(release) != 0) {
        close(ready[0]);
        close(ready[1]);
        return;
    }
    // The lambda captures by reference, and fork gives the child its own copy of this stack, so
    // the pipe ends and strings stay valid there.
    m_child = forkChild([&] {
        close(ready[0]);
        close(release[1]);
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        const char ran = sqlite3_exec(db, statements.toUtf8().constData(), nullptr, nullptr,
                                      nullptr) == SQLITE_OK;
        char byte = 0;
        const bool told = write(ready[1], &ran, 1) == 1;
        // The parent never writes to this pipe, so the only release is closing its end, which
        // makes this read return 0.
        const bool released = read(release[0], &byte, 1) >= 0;  // returns once it is closed
        sqlite3_close(db);
        return told && released ? 0 : 1;
    });
    // With its copy of ready[1] closed, a child that dies before writing gives the parent end of
    // file instead of a blocked read.
    close(ready[1]);
    close(release[0]);
    m_release = release[1];
    char ran = 0;
    // Blocks until the child reports. A zero byte (the statements failed) or a child that died
    // before writing leaves m_holding false.
    m_holding = read(ready[0], &ran, 1) == 1 && ran;
    close(ready[0]);
}

ChildHoldingDatabase::~ChildHoldingDatabase() { release(); }

int ChildHoldingDatabase::release() {
    // m_child is negative after a first release or when the pipes or fork failed, so the
    // destructor can follow an explicit release.
    if (m_child < 0) return -1;
    close(m_release);
    const int exitCode = exitCodeOf(m_child);
    m_child = -1;
    m_holding = false;
    return exitCode;
}

QMap<QString, QByteArray> folderContents(const QString& folder) {
    QMap<QString, QByteArray> contents;
    QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::System,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        // Keys are relative paths: folder "/tmp/a" and file "/tmp/a/b/c" give the key "b/c".
        contents.insert(path.mid(folder.size() + 1), fileBytes(path));
    }
    return contents;
}
