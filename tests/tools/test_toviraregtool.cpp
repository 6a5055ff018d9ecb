/*
 * Tests the registry tool, run as a child process through runTool, on a fresh platform root for
 * each test. The tests cover importing .reg files in several encodings and line endings, exporting
 * everything or one key, and a round trip between two stores. They also cover the registry's name
 * and depth limits and the rejection of malformed files and bad commands. storeContents reads the
 * store directly, so a rejected import can be shown to change nothing. The tool inherits the
 * environment at the moment of each run, so changing the platform root during a test points the
 * next run at another store.
 */
#include <QFile>
#include <QProcess>
#include <QTest>

#include "common/Registry.h"
#include "platform/os/Paths.h"
#include "tests/support/TestPlatform.h"

namespace {

constexpr char kHeaderAndSection[] =
    "Windows Registry Editor Version 5.00\n"
    "\n"
    "[HKEY_LOCAL_MACHINE\\Software\\Brellin\\Tovira]\n"
    "\"Version Number\"=\"9.9\"\n";

// exitCode stays -1 when the tool did not finish normally, and errors then holds the reason.
struct ToolRun {
    int exitCode = -1;
    QByteArray output;
    QString errors;
};

// Every value of the store as "key | name | type | bytes", in store order.
QStringList storeContents() {
    QStringList lines;
    // The store is opened afresh from the current platform root on each call, so it follows a
    // change of root.
    const auto store = RegistryStore::open(registryStorePath());
    if (!store) return {"store cannot be opened"};
    const auto tree = store->readTree(RootKey::LocalMachine, "");
    if (!tree) return {"store cannot be read"};
    // Each key is listed by path, then one line per value, with the type as its enum number and
    // the data as space-separated hex bytes, so any change in bytes, type or order shows up in a
    // comparison.
    for (const RegistryKeyContents& key : *tree) {
        lines.append(key.path);
        for (const RegistryValue& value : key.values) {
            lines.append(QStringLiteral("%1 | %2 | %3 | %4")
                             .arg(key.path, value.name)
                             .arg(static_cast<int>(value.type))
                             .arg(QString::fromLatin1(value.data.toHex(' '))));
        }
    }
    return lines;
}

}  // namespace

class TestToviraRegTool : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_platform = std::make_unique<TestPlatform>();
        QVERIFY(m_platform->isValid());
    }

    void cleanup() { m_platform.reset(); }

    void importThenExportGivesTheExpectedFile_data() {
        QTest::addColumn<QByteArray>("lineEnd");
        QTest::addColumn<QByteArray>("start");
        QTest::newRow("LF") << QByteArray("\n") << QByteArray();
        QTest::newRow("CRLF") << QByteArray("\r\n") << QByteArray();
        // The same fixture is written with each line ending, with and without the leading marker,
        // and every variant must export to the one expected file.
        QTest::newRow("byte order mark and CRLF")
            << QByteArray("\r\n") << QByteArray("\xEF\xBB\xBF");
    }

    void importThenExportGivesTheExpectedFile() {
        QFETCH(QByteArray, lineEnd);
        QFETCH(QByteArray, start);
        const QString file = m_platform->path("settings.reg");
        writeFile(file, start + fileBytes(fixturePath("reg/tovira.reg")).replace("\n", lineEnd));

        QCOMPARE(runTool({"import", file}).exitCode, 0);
        const ToolRun exported = runTool({"export"});
        QCOMPARE(exported.exitCode, 0);
        QCOMPARE(exported.output, fileBytes(fixturePath("reg/tovira-exported.reg")));
    }

    void importedValuesReadAsTheProgramsExpect() {
        QCOMPARE(runTool({"import", fixturePath("reg/tovira.reg")}).exitCode, 0);
        const QString product = "Software\\Brellin\\Tovira\\";
        QCOMPARE(ReadRegistryString(RootKey::LocalMachine, product, "Application Path"),
                 "C:\\Program Files\\Tovira\\");
        // An empty value name reads the key's default value.
        QCOMPARE(ReadRegistryString(RootKey::LocalMachine, product, ""),
                 "Tovira \"Service\" Edition");
        QCOMPARE(ReadRegistryString(RootKey::LocalMachine, product + "Company Information\\",
                                    "Company Name"),
                 "Frère & Søn Heizung – Köln");
        QCOMPARE(ReadRegistryString(RootKey::LocalMachine, product + "Company Information\\",
                                    "Split Text"),
                 "AB");
        // A value that is not in the store reads as an empty optional rather than an empty string.
        QCOMPARE(
            ReadRegistryString(RootKey::LocalMachine, product + "Database\\", "Obsolete Setting"),
            std::optional<QString>());
    }

    void exportImportsIntoAnEqualStore() {
        QCOMPARE(runTool({"import", fixturePath("reg/tovira.reg")}).exitCode, 0);
        const QStringList original = storeContents();
        const ToolRun exported = runTool({"export"});
        QCOMPARE(exported.exitCode, 0);

        const QString file = m_platform->path("exported.reg");
        writeFile(file, exported.output);
        // From here on, runTool and storeContents use a second, empty root, so this import fills a
        // new store that must equal the first one value for value.
        qputenv("TOVIRA_PLATFORM_ROOT", QFile::encodeName(m_platform->path("second root")));
        QCOMPARE(runTool({"import", file}).exitCode, 0);
        QCOMPARE(storeContents(), original);
    }

    void exportOfOneKeyHoldsOnlyItsTree() {
        QCOMPARE(runTool({"import", fixturePath("reg/tovira.reg")}).exitCode, 0);
        // The key is given in lower case, with a short root name and a trailing separator, yet the
        // export shows the stored spelling and only the Database key.
        const ToolRun exported = runTool({"export", "hklm\\software\\brellin\\tovira\\database\\"});
        QCOMPARE(exported.exitCode, 0);
        QCOMPARE(exported.output,
                 "Windows Registry Editor Version 5.00\n\n"
                 "[HKEY_LOCAL_MACHINE\\Software\\Brellin\\Tovira\\Database]\n"
                 "\"Tovira Path\"=\"C:\\\\Program Files\\\\Tovira\\\\Database\\\\Tovira.mdb\"\n"
                 "\"Tovira Backup Path\"=\"None\"\n\n");
    }

    void malformedFileChangesNothing_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("message");
        // Each row gives the file's bytes, the line the error must name and text the message must
        // contain.
        const QByteArray valid = kHeaderAndSection;
        QTest::newRow("no header") << QByteArray("[HKEY_LOCAL_MACHINE\\Software]\n") << 1
                                   << "Windows Registry Editor Version 5.00";
        QTest::newRow("missing closing quote") << valid + "\"Help Path\"=\"C:\\\\Help\n"
                                               << 5 << "missing closing quote";
        QTest::newRow("unknown escape") << valid + "\"Help Path\"=\"C:\\Help\"\n"
                                        << 5 << "unknown escape \\H";
        QTest::newRow("text after the quote") << valid + "\"Help Path\"=\"C:\\\\\" x\n"
                                              << 5 << "after the closing quote";
        QTest::newRow("no equals sign") << valid + "\"Help Path\" \"C:\"\n" << 5 << "expected =";
        QTest::newRow("stray text") << valid + "Help Path=C:\n" << 5 << "expected a [key]";
        QTest::newRow("bad dword") << valid + "\"Start Count\"=dword:2g\n" << 5 << "dword:";
        QTest::newRow("bad byte") << valid + "\"Place\"=hex:01,2,zz\n" << 5 << "\"zz\"";
        QTest::newRow("bad byte on a continued line")
            << valid + "\"Place\"=hex:01,\\\n  02,\\\n  0x1\n\n"
            << 5 << "\"0x1\"";
        QTest::newRow("file ends in a continued line") << valid + "\"Place\"=hex:01,02,\\\n"
                                                       << 5 << "continued line";
        QTest::newRow("unsupported type") << valid + "\"List\"=hex(7):41,00,00\n" << 5 << "hex(7)";
        QTest::newRow("other root key") << valid + "[HKEY_CURRENT_USER\\Software]\n"
                                        << 5 << "HKEY_CURRENT_USER";
        QTest::newRow("empty key name") << valid + "[HKEY_LOCAL_MACHINE\\Software\\\\Brellin]\n"
                                        << 5 << "empty part";
        QTest::newRow("unclosed key name") << valid + "[HKEY_LOCAL_MACHINE\\Software\n"
                                           << 5 << "missing ]";
        QTest::newRow("root key deleted") << valid + "[-HKEY_LOCAL_MACHINE]\n" << 5 << "root key";
        QTest::newRow("value of a deleted key")
            << valid + "[-HKEY_LOCAL_MACHINE\\Software\\Old]\n\"Name\"=\"x\"\n"
            << 6 << "outside a [key]";
        QTest::newRow("not UTF-8") << valid + "\n\"Name\"=\"Caf\xe9\"\n" << 6 << "UTF-8";
        // Beyond the limits of the registry.
        const QByteArray software = "[HKEY_LOCAL_MACHINE\\Software\\";
        QTest::newRow("key name of 256 characters")
            << valid + software + QByteArray(256, 'k') + "]\n"
            << 5 << "256 characters";
        // 513 levels is one more than the 512 that namesAtTheRegistryLimitsAreKept imports
        // successfully.
        QTest::newRow("key 513 levels deep")
            << valid + "[HKEY_LOCAL_MACHINE" + QByteArray("\\k").repeated(513) + "]\n"
            << 5 << "513 levels";
        QTest::newRow("key 20000 levels deep")
            << valid + "\n[HKEY_LOCAL_MACHINE" + QByteArray("\\k").repeated(20000) + "]\n"
            << 6 << "20000 levels";
        QTest::newRow("value name of 16384 characters")
            << valid + "\"" + QByteArray(16384, 'v') + "\"=\"x\"\n"
            << 5 << "16384 characters";
        // Building the QByteArray with length 4 keeps the NUL byte inside the key name, where a
        // plain C string would end.
        QTest::newRow("NUL in a key name")
            << valid + software + QByteArray("A\0B]\n", 4) << 5 << "NUL";
        QTest::newRow("NUL in the name of a key to delete")
            << valid + "[-HKEY_LOCAL_MACHINE\\Software\\" + QByteArray("A\0B]\n", 4) << 5 << "NUL";
        QTest::newRow("UTF-8 cut in a character") << valid + "; Caf\xc3\n" << 5 << "UTF-8";
        // Appending one byte to the UTF-16 fixture leaves an odd byte count, so the file ends
        // partway through a character.
        QTest::newRow("UTF-16 cut in a character")
            << fileBytes(fixturePath("reg/tovira-utf16.reg")) + "[" << 36 << "UTF-16LE";
    }

    void malformedFileChangesNothing() {
        QFETCH(QByteArray, content);
        QFETCH(int, line);
        QFETCH(QString, message);
        // The store is filled first, so the test shows that a rejected import leaves existing
        // contents unchanged, not only an empty store.
        QCOMPARE(runTool({"import", fixturePath("reg/tovira.reg")}).exitCode, 0);
        const QStringList before = storeContents();
        const QString file = m_platform->path("bad.reg");
        writeFile(file, content);

        const ToolRun run = runTool({"import", file});
        // Exit code 1 marks a bad file; 2 is for bad command lines, as failingCommandsSayWhy
        // shows.
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errors.contains(QStringLiteral("%1, line %2: ").arg(file).arg(line)),
                 qPrintable(run.errors));
        QVERIFY2(run.errors.contains(message), qPrintable(run.errors));
        QCOMPARE(storeContents(), before);
    }

    void registryEditorsFormImportsAndExports() {
        QCOMPARE(runTool({"import", fixturePath("reg/tovira-utf16.reg")}).exitCode, 0);
        const ToolRun exported = runTool({"export"});
        QCOMPARE(exported.exitCode, 0);
        QCOMPARE(exported.output, fileBytes(fixturePath("reg/tovira-exported.reg")));
        const ToolRun exportedUtf16 = runTool({"export", "--utf16"});
        QCOMPARE(exportedUtf16.exitCode, 0);
        // Its plain export equals the same expected file as the UTF-8 fixture's, so both forms
        // import to the same store; --utf16 exports back in the editor's form.
        QCOMPARE(exportedUtf16.output, fileBytes(fixturePath("reg/tovira-exported-utf16.reg")));
    }

    void namesAtTheRegistryLimitsAreKept() {
        // 511 levels of "k" plus a 255-character name make 512 levels, and the value name has
        // 16383 characters, each one below the lengths the malformed rows refuse.
        const QString deepKey = QString("k\\").repeated(511) + QString(255, 'n');
        const QString valueName(16383, 'v');
        const QString file = m_platform->path("limits.reg");
        writeFile(file, QString("Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\" +
                                deepKey + "]\n\"" + valueName + "\"=\"at the limits\"\n")
                            .toUtf8());
        const ToolRun run = runTool({"import", file});
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        QCOMPARE(ReadRegistryString(RootKey::LocalMachine, deepKey, valueName), "at the limits");
    }

    void failingCommandsSayWhy_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // Usage errors exit with 2, and failures of a valid command exit with 1.
        QTest::newRow("no command") << QStringList() << 2 << "usage: tovira-reg";
        QTest::newRow("unknown command") << QStringList({"merge", "a.reg"}) << 2 << "usage:";
        QTest::newRow("missing file")
            << QStringList({"import", "nowhere.reg"}) << 1 << "cannot read nowhere.reg";
        QTest::newRow("missing key")
            << QStringList({"export", "HKEY_LOCAL_MACHINE\\Software\\Nowhere"}) << 1
            << "the key HKEY_LOCAL_MACHINE\\Software\\Nowhere does not exist";
        QTest::newRow("other root key")
            << QStringList({"export", "HKEY_CURRENT_USER\\Software"}) << 1 << "HKEY_CURRENT_USER";
    }

    void failingCommandsSayWhy() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const ToolRun run = runTool(arguments);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.errors.contains(message), qPrintable(run.errors));
        // Nothing may reach standard output when a command fails.
        QVERIFY(run.output.isEmpty());
    }

private:
    // Runs tovira-reg on the platform root chosen at the moment.
    ToolRun runTool(const QStringList& arguments) {
        QProcess process;
        // The child inherits this process's environment as it is now, including any platform root
        // set with qputenv.
        process.start(builtProgramPath("tovira-reg"), arguments);
        ToolRun run;
        // A timeout, crash or failed start leaves exitCode at -1 and puts the process error in
        // errors, so the comparison that follows fails with a reason.
        if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit) {
            run.errors = "tovira-reg did not finish: " + process.errorString();
            return run;
        }
        run.exitCode = process.exitCode();
        run.output = process.readAllStandardOutput();
        run.errors = QString::fromUtf8(process.readAllStandardError());
        return run;
    }

    std::unique_ptr<TestPlatform> m_platform;
};

QTEST_GUILESS_MAIN(TestToviraRegTool)
#include "test_toviraregtool.moc"
