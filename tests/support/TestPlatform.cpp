/*
 * Points the program at a temporary platform root through TOVIRA_PLATFORM_ROOT while the object
 * lives. Also gives tests file helpers: fixture and built program paths, file reads and writes,
 * and a shell script that stands in for an external program by writing its arguments to a record
 * file.
 */
#include "tests/support/TestPlatform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>

TestPlatform::TestPlatform() {
    qputenv("TOVIRA_PLATFORM_ROOT", m_dir.path().toLocal8Bit());
    qunsetenv("WinDir");
}

// The variable is removed, not restored, so any value it had before the fixture is not brought
// back.
TestPlatform::~TestPlatform() { qunsetenv("TOVIRA_PLATFORM_ROOT"); }

QString fixturePath(const QString& name) {
    return qEnvironmentVariable("TOVIRA_FIXTURES") + "/" + name;
}

QString builtProgramPath(const QString& name) {
    const QString bin = qEnvironmentVariable("TOVIRA_BIN");
    // With TOVIRA_BIN unset, programs are looked for beside the test executable.
    return (bin.isEmpty() ? QCoreApplication::applicationDirPath() : bin) + "/" + name;
}

bool makeRecordingProgram(const QString& path, const QString& record) {
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly)) return false;
    // The script writes its arguments joined by spaces, with no newline: run with "a b" and "c",
    // it records "a b c".
    script.write(("#!/bin/sh\nprintf '%s' \"$*\" > '" + record + "'\n").toLocal8Bit());
    script.close();
    return script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString fileText(const QString& path) { return QString::fromLocal8Bit(fileBytes(path)); }

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    // A missing or unreadable file reads as empty bytes, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // The flush makes a short write, such as on a full disk, fail here instead of when the file
    // closes.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
        QTest::qFail(qPrintable("Cannot write " + path), __FILE__, __LINE__);
}

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

QString installRecordingHelpViewer(const TestPlatform& platform) {
    const QString record = platform.path("help-topic");
    QDir().mkpath(platform.path("Windows"));
    // Installs the script as Windows/hh.exe under the root. Returns the record file's path, or an
    // empty string when the script cannot be written.
    return makeRecordingProgram(platform.path("Windows/hh.exe"), record) ? record : QString();
}
