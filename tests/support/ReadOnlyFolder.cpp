/*
 * Makes a folder read-only when constructed and undoes it when destroyed. Ordinary users get owner
 * permissions; root gets the immutable attribute, set through the Linux file flags ioctl.
 */
#include "tests/support/ReadOnlyFolder.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QFile>

namespace {

bool setImmutable(const QString& folder, bool immutable) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    // The current flags are read first, so setting or clearing the immutable bit keeps the others.
    flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return done;
}

}  // namespace

ReadOnlyFolder::ReadOnlyFolder(const QString& folder) : m_folder(folder) {
    m_readOnly = geteuid() == 0 ? setImmutable(folder, true)
                                : QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
}

ReadOnlyFolder::~ReadOnlyFolder() {
    // Nothing is undone when the constructor failed. Restoring sets owner read, write and execute,
    // not the folder's earlier mode.
    if (!m_readOnly) return;
    if (geteuid() == 0)
        setImmutable(m_folder, false);
    else
        QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
