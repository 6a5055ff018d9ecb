/*
 * Checks replaceFileContents and removeLeftoverTemporaries on a scratch folder made by
 * TestPlatform. replaceFileContents returns an empty QString on success and a cause text on
 * failure. A replacement must swap the whole content, follow a symbolic link to the file it names,
 * and keep the old bytes when writing fails. It must also leave nothing else in the folder. The
 * last case fills the folder with look-alike temporaries and holds an flock on one of them, then
 * checks exactly which files the cleanup removes.
 */
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTest>

#include "platform/os/FileReplacement.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestPlatform.h"

class TestFileReplacement : public QObject {
    Q_OBJECT
private slots:
    void replacesTheFileWholeAndLeavesNothingBeside();
    void aLinkKeepsItsLinkAndTheFileItNamesIsReplaced();
    void aFullDiskLeavesTheOldFileWhole();
    void anUnwritableFolderIsReported();
    void leftoversOfKilledReplacementsGoButNothingElse();
};

void TestFileReplacement::replacesTheFileWholeAndLeavesNothingBeside() {
    TestPlatform platform;
    const QString path = platform.path("Tovira.ini");
    writeFile(path, "old");
    // An empty QString is success; any text would be the reason the replacement failed.
    QCOMPARE(replaceFileContents(path, "new contents"), QString());
    QCOMPARE(fileBytes(path), QByteArray("new contents"));
    // Only the target may remain, so no temporary written along the way is left beside it.
    QCOMPARE(filesIn(platform.root()), QStringList{"Tovira.ini"});

    // A file that is not there yet is made.
    QCOMPARE(replaceFileContents(platform.path("fresh.ini"), "first"), QString());
    QCOMPARE(fileBytes(platform.path("fresh.ini")), QByteArray("first"));
}

void TestFileReplacement::aLinkKeepsItsLinkAndTheFileItNamesIsReplaced() {
    TestPlatform platform;
    QDir().mkpath(platform.path("real"));
    const QString named = platform.path("real/backup.mdb");
    const QString link = platform.path("backup link.mdb");
    writeFile(named, "old");
    QVERIFY(QFile::link(named, link));

    // Replacing through the link must write to the file the link names, not put a regular file
    // where the link was.
    QCOMPARE(replaceFileContents(link, "new"), QString());
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(fileBytes(named), QByteArray("new"));
    // No leftover may appear in the named file's folder either, where the new content was actually
    // written.
    QCOMPARE(filesIn(platform.path("real")), QStringList{"backup.mdb"});
}

void TestFileReplacement::aFullDiskLeavesTheOldFileWhole() {
    TestPlatform platform;
    const QString path = platform.path("Tovira.ini");
    writeFile(path, "old settings");
    // 64 KiB of data against a 4096-byte size limit makes the write fail with EFBIG, whose
    // standard message is "File too large". The lambda's 0 or 1 comes back as exitCode.
    const int exitCode = runWithFileSizeLimit(4096, [&] {
        const QString cause = replaceFileContents(path, QByteArray(64 * 1024, 'x'));
        return cause.contains("File too large") ? 0 : 1;
    });
    QCOMPARE(exitCode, 0);
    // The failed write must not have touched the old content or left a partial temporary in the
    // folder.
    QCOMPARE(fileBytes(path), QByteArray("old settings"));
    QCOMPARE(filesIn(platform.root()), QStringList{"Tovira.ini"});
}

void TestFileReplacement::anUnwritableFolderIsReported() {
    // Root ignores the folder's permission bits, so the temporary could be made and the expected
    // failure would not happen.
    if (geteuid() == 0) QSKIP("root writes into read-only folders");
    TestPlatform platform;
    QDir().mkpath(platform.path("locked"));
    const QString path = platform.path("locked/Tovira.ini");
    writeFile(path, "old");
    // Owner read and execute but no write: the file stays readable, but no new entry can be
    // created in the folder.
    QFile::setPermissions(platform.path("locked"), QFile::ReadOwner | QFile::ExeOwner);
    QVERIFY(replaceFileContents(path, "new").startsWith("no temporary file can be made"));
    QCOMPARE(fileBytes(path), QByteArray("old"));
    QFile::setPermissions(platform.path("locked"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestFileReplacement::leftoversOfKilledReplacementsGoButNothingElse() {
    TestPlatform platform;
    const QString target = platform.path("backup.mdb");
    writeFile(target, "old");
    writeFile(platform.path(".backup.mdb.1f2e3d.tmp"), "killed half way");
    writeFile(platform.path(".other.mdb.1f2e3d.tmp"), "another file's");
    writeFile(platform.path("backup.mdb.1f2e3d.tmp"), "not hidden: not ours");
    writeFile(platform.path(".backup.mdb.notanumber.tmp"), "not our naming");
    // One still being written by a running replacement holds its lock.
    const QString running = platform.path(".backup.mdb.abc.tmp");
    writeFile(running, "in use");
    QFile held(running);
    QVERIFY(held.open(QIODevice::ReadOnly));
    // LOCK_EX with LOCK_NB returns 0 once the lock is taken. held keeps the lock until it is
    // closed at the end of the test, standing for a replacement still running.
    QCOMPARE(::flock(held.handle(), LOCK_EX | LOCK_NB), 0);

    removeLeftoverTemporaries(target);
    // Only .backup.mdb.1f2e3d.tmp goes. Each of the others is kept because of another file's name,
    // a missing leading dot, a middle part outside the naming, or a lock that is held.
    QCOMPARE(filesIn(platform.root()),
             QStringList({".backup.mdb.abc.tmp", ".backup.mdb.notanumber.tmp",
                          ".other.mdb.1f2e3d.tmp", "backup.mdb", "backup.mdb.1f2e3d.tmp"}));
}

QTEST_GUILESS_MAIN(TestFileReplacement)
#include "test_filereplacement.moc"
