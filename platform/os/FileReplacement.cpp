/*
 * Writes new contents to a hidden, locked temporary file beside the destination, then renames it
 * over the destination, so the name shows either the old file or the whole new one. A
 * FileReplacement is driven in the order create, write, flush, commit, as replaceFileContents
 * does, stopping at the first non-empty cause. The destructor closes the descriptor and removes
 * the temporary file unless commit succeeded. The exclusive flock taken on each temporary file and
 * held until destruction lets removeUnheld tell the file of a running replacement from one left by
 * a killed process.
 */
#include "platform/os/FileReplacement.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

QString quoted(const QString& path) { return QStringLiteral("\"%1\"").arg(path); }

// Reads errno, so it must run before any other call that can change errno.
QString systemError() { return qt_error_string(errno); }

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

// Follows a link to the file it names, so the link itself stays; a link to nothing yet names the
// file it would point at.
QString resolvedDestination(const QString& target) {
    const QFileInfo info(target);
    if (!info.isSymLink()) return target;
    // canonicalFilePath is empty when the link leads to no existing file; symLinkTarget then gives
    // the path the link names.
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.symLinkTarget() : canonical;
}

// Our temporary files: the destination's name, hidden, with a random number and ".tmp".
QRegularExpression temporaryNaming(const QString& fileName) {
    // Matches what temporaryName makes: generate64 in base 16 gives 1 to 16 lowercase digits. For
    // "notes.txt" this accepts ".notes.txt.3f9a0c.tmp"; escape keeps the dots of the name literal.
    return QRegularExpression(
        QStringLiteral("^\\.%1\\.[0-9a-f]{1,16}\\.tmp$").arg(QRegularExpression::escape(fileName)));
}

QString temporaryName(const QFileInfo& destination) {
    return QStringLiteral("%1/.%2.%3.tmp")
        .arg(destination.path(), destination.fileName(),
             QString::number(QRandomGenerator::global()->generate64(), 16));
}

// Whether the descriptor still names the file at path: a cleaner may have removed it between
// its making and its lock.
bool stillNamed(int fd, const QString& path) {
    // Compares device and inode: a file removed and made again under the same name has another
    // inode, so a lock on the old one would guard nothing.
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::stat(encoded(path).constData(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// A flock held for the temporary file's whole life tells cleaners that it is in use.
int createLocked(const QString& path) {
    // O_EXCL fails with EEXIST on any existing file or link at path, so a file another writer made
    // is never opened here.
    const int fd = ::open(encoded(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    // LOCK_NB fails at once on a lock another process holds instead of waiting.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && stillNamed(fd, path)) return fd;
    ::close(fd);
    // Set after close, so close cannot change it; create takes EEXIST to mean "try another name".
    errno = EEXIST;
    return -1;
}

// Removes a file that no running replacement holds; false when it stays.
bool removeUnheld(const QString& path) {
    // O_NOFOLLOW makes the open fail on a symbolic link, so a link is never removed here.
    const int fd = ::open(encoded(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    // The lock succeeds only when no running replacement holds the file; it is released by the
    // close below.
    const bool removed =
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && stillNamed(fd, path) && QFile::remove(path);
    ::close(fd);
    return removed;
}

// Makes the rename's folder entry durable; failures are ignored because the rename has already
// happened.
void syncFolder(const QString& folder) {
    const int fd = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

FileReplacement::FileReplacement(const QString& target)
    : m_destination(resolvedDestination(target)) {}

FileReplacement::FileReplacement(const QString& target, const QString& temporaryPath)
    : m_destination(resolvedDestination(target)), m_path(temporaryPath), m_named(true) {}

FileReplacement::~FileReplacement() {
    // Also reached after a failed create: a file already at m_path was not made here, so it stays.
    if (m_fd < 0) return;  // nothing of ours was made
    // After commit the temporary path names nothing, so nothing is removed.
    if (!m_committed) QFile::remove(m_path);
    ::close(m_fd);
}

QString FileReplacement::create() {
    if (m_named) return createNamed();
    removeLeftoverTemporaries(m_destination);
    const QFileInfo destination(m_destination);
    // Up to 16 random names, retried only on EEXIST (name taken, or the file removed under its
    // lock); any other error, such as no right to write, ends the loop because another name would
    // not help.
    for (int attempt = 0; attempt < 16 && m_fd < 0; ++attempt) {
        const QString candidate = temporaryName(destination);
        m_fd = createLocked(candidate);
        if (m_fd >= 0) m_path = candidate;
        if (m_fd < 0 && errno != EEXIST) break;
    }
    // errno is still that of the last attempt, which systemError reports.
    if (m_fd < 0)
        return QStringLiteral("no temporary file can be made in %1 (%2)")
            .arg(quoted(destination.path()), systemError());
    return {};
}

QString FileReplacement::createNamed() {
    // exists follows links and is false for a link to nothing, so a dangling link is caught by
    // isSymLink.
    if (QFileInfo(m_path).isSymLink() || QFileInfo::exists(m_path)) {
        if (!removeUnheld(m_path))
            return QStringLiteral("the temporary file %1 is in use or cannot be replaced")
                .arg(quoted(m_path));
    }
    // If another process made the file after the removal, O_EXCL makes this fail with EEXIST.
    m_fd = createLocked(m_path);
    if (m_fd < 0) return failureOn(QStringLiteral("creating"));
    return {};
}

QString FileReplacement::write(const char* data, qint64 size) {
    while (size > 0) {
        // write may take fewer bytes than asked; data and size advance by what it took, and an
        // interrupted call is repeated.
        const ssize_t written = ::write(m_fd, data, static_cast<size_t>(size));
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return failureOn(QStringLiteral("writing"));
        data += written;
        size -= written;
    }
    return {};
}

QString FileReplacement::flush() {
    // fdatasync puts the data and the file size on disk; commit must come after it, or the rename
    // could expose a file whose contents are not yet on disk.
    return ::fdatasync(m_fd) == 0 ? QString() : failureOn(QStringLiteral("flushing"));
}

QString FileReplacement::commit() {
    // The temporary file sits in the destination's folder, so the rename stays within one file
    // system. On failure m_committed stays false and the destructor removes the temporary file.
    if (::rename(encoded(m_path).constData(), encoded(m_destination).constData()) != 0)
        return QStringLiteral("%1 cannot be replaced (%2)")
            .arg(quoted(m_destination), systemError());
    m_committed = true;
    syncFolder(QFileInfo(m_destination).path());
    return {};
}

QString FileReplacement::failureOn(const QString& action) const {
    return QStringLiteral("%1 %2 failed (%3)").arg(action, quoted(m_path), systemError());
}

// Each step runs only when the one before returned an empty cause. If flush fails, commit is
// skipped and the destructor removes the temporary file, leaving the old file as it was.
QString replaceFileContents(const QString& path, const QByteArray& bytes) {
    FileReplacement replacement(path);
    QString cause = replacement.create();
    if (cause.isEmpty()) cause = replacement.write(bytes.constData(), bytes.size());
    if (cause.isEmpty()) cause = replacement.flush();
    if (cause.isEmpty()) cause = replacement.commit();
    return cause;
}

void removeLeftoverTemporaries(const QString& target) {
    const QFileInfo destination(target);
    const QRegularExpression naming = temporaryNaming(destination.fileName());
    const QDir folder(destination.path());
    // Hidden is needed because the temporary names begin with a dot.
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (naming.match(name).hasMatch()) removeUnheld(folder.filePath(name));
    }
}
