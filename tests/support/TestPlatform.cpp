#include "tests/support/TestPlatform.h"

#include <QCoreApplication>

TestPlatform::TestPlatform() {
    qputenv("TOVIRA_PLATFORM_ROOT", m_dir.path().toLocal8Bit());
    qunsetenv("WinDir");
}

TestPlatform::~TestPlatform() { qunsetenv("TOVIRA_PLATFORM_ROOT"); }

QString fixturePath(const QString& name) {
    return qEnvironmentVariable("TOVIRA_FIXTURES") + "/" + name;
}

QString builtProgramPath(const QString& name) {
    const QString bin = qEnvironmentVariable("TOVIRA_BIN");
    return (bin.isEmpty() ? QCoreApplication::applicationDirPath() : bin) + "/" + name;
}
