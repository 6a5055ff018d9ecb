/*
 * Runs each built program and tool as a child process with a table of arguments and checks its
 * exit code and what it prints. The data function gives every program three rows: version, help
 * and an unknown option. It adds refusal rows for a stray argument to three programs and for two
 * folders given to the demo tool. The test function starts the program, waits up to 30 seconds and
 * matches standard output and standard error by substring.
 */
#include <QProcess>
#include <QTest>

#include "common/Version.h"
#include "tests/support/TestPlatform.h"

// The programs and tools answer --help and --version, and refuse what they do not take with
// exit status 2.
class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void answersAndRefusals_data();
    void answersAndRefusals();
};

void TestCommandLine::answersAndRefusals_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("errors");
    // Every --version row expects the display name, one space and this one shared version, so all
    // programs must report the same suite version.
    const QString version = suiteVersion();
    for (const auto& [program, name] : {std::pair{"Oskaro.exe", "Oskaro"},
                                        {"Velkin.exe", "Velkin"},
                                        {"Updater.exe", "Updater"},
                                        {"tovira-reg", "tovira-reg"},
                                        {"tovira-demo", "tovira-demo"}}) {
        // Row names must be unique, so each one starts with the program name to keep that
        // program's three rows apart.
        const QByteArray row = program;
        QTest::newRow(row + " --version") << program << QStringList{"--version"} << 0
                                          << QString(name) + " " + version << QString();
        QTest::newRow(row + " --help")
            << program << QStringList{"--help"} << 0 << "Usage:" << QString();
        QTest::newRow(row + " unknown option")
            << program << QStringList{"--colour=red"} << 2 << QString()
            << program + QString(": Unknown option 'colour'.");
    }
    for (const char* program : {"Oskaro.exe", "Velkin.exe", "Updater.exe"})
        QTest::newRow(QByteArray(program) + " argument")
            << program << QStringList{"settings.reg"} << 2 << QString()
            << "Unexpected argument 'settings.reg'";
    QTest::newRow("tovira-demo two folders")
        << "tovira-demo" << QStringList{"a", "b"} << 2 << QString() << "expected one FOLDER";
}

void TestCommandLine::answersAndRefusals() {
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QString, errors);
    // The child inherits the environment, so while this object lives it sees the empty temporary
    // platform root rather than the machine's own.
    TestPlatform platform;
    QProcess process;
    process.start(builtProgramPath(program), arguments);
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QCOMPARE(process.exitCode(), exitCode);
    QVERIFY2(out.contains(output), qPrintable(out));
    QVERIFY2(err.contains(errors), qPrintable(err));
    // A refusal must write only to standard error; standard output has to stay empty.
    if (exitCode != 0) QVERIFY2(out.isEmpty(), qPrintable(out));
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_commandline.moc"
