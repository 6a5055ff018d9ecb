#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A platform root of its own for one test: a temporary folder that TOVIRA_PLATFORM_ROOT points at
// while the object lives, with WinDir unset so the platform supplies the Windows folder.
class TestPlatform {
public:
    TestPlatform();
    ~TestPlatform();
    TestPlatform(const TestPlatform&) = delete;
    TestPlatform& operator=(const TestPlatform&) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString root() const { return m_dir.path(); }
    // A file path inside the temporary folder.
    QString path(const QString& relative) const { return m_dir.filePath(relative); }

private:
    QTemporaryDir m_dir;
};

// A fixture file of tests/fixtures.
QString fixturePath(const QString& name);
// A stand-in program at path that writes its arguments into the file record when it starts.
bool makeRecordingProgram(const QString& path, const QString& record);
// A recording stand-in for the help viewer in the platform's Windows folder; returns the file
// its arguments go to.
QString installRecordingHelpViewer(const TestPlatform& platform);
// A file's whole text; empty when it cannot be read.
QString fileText(const QString& path);
// A file's bytes; empty when it cannot be read.
QByteArray fileBytes(const QString& path);
// Writes a file whole, failing the test when it cannot.
void writeFile(const QString& path, const QByteArray& bytes);
// Every file of a folder by name, hidden ones included, so a left-over temporary file shows.
QStringList filesIn(const QString& folder);

// A program built beside the tests (Tovira.exe, hh.exe, tovira-reg ...).
QString builtProgramPath(const QString& name);
