/*
 * Tests the registry string helpers against a store kept in a file under the test platform's root.
 * The tests check which stored types and byte forms read back as text, how keys and names match,
 * how writes create keys and replace values, and what happens when the store is missing, cannot be
 * opened or cannot be written. Each test function gets a new TestPlatform in init and loses it in
 * cleanup. Started with the writer argument, the same executable acts as a child that writes
 * values, so the concurrency test can run several writers at once and then check every value and
 * the database's integrity.
 */
#include <sqlite3.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include "common/Registry.h"
#include "platform/os/Paths.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestPlatform.h"

namespace {

// Every value in these tests lives under this one root key.
constexpr RootKey kRoot = RootKey::LocalMachine;
// The product key ends in a backslash and the database key does not, so both key forms reach the
// helpers.
constexpr char kProductKey[] = "Software\\Brellin\\Tovira\\";
constexpr char kDatabaseKey[] = "Software\\Brellin\\Tovira\\Database";

// Run as a child process, the test program writes values like one of the programs saving.
constexpr char kWriterArgument[] = "--write-values";
constexpr char kWriterKey[] = "Software\\Brellin\\Tovira\\Writers";
// Three writers of 200 values each make 600 values under the writer key.
constexpr int kWriters = 3;
constexpr int kValuesPerWriter = 200;

// Gives each value of each writer its own name, for example writer 1 value 7 becomes "Writer 1
// Value 7".
QString writerValueName(int writer, int value) {
    return QStringLiteral("Writer %1 Value %2").arg(writer).arg(value);
}

// The text for that value, for example "1-7", so a value overwritten by another writer would not
// match.
QString writerText(int writer, int value) { return QStringLiteral("%1-%2").arg(writer).arg(value); }

// Writes every value of one writer, reading each back at once.
int writeValuesAsChild(int writer) {
    // Reading back right after each write catches a write that reported success yet was lost; the
    // first such loss ends the child with exit code 1, which the parent checks.
    for (int value = 0; value < kValuesPerWriter; ++value) {
        const QString name = writerValueName(writer, value);
        if (!WriteRegistryString(kRoot, kWriterKey, name, writerText(writer, value)) ||
            ReadRegistryString(kRoot, kWriterKey, name) != writerText(writer, value)) {
            qCritical("writer %d lost %s", writer, qPrintable(name));
            return 1;
        }
    }
    return 0;
}

// Stores a value of any type and bytes, as a program outside the system might have left it.
void storeRawValue(const QString& keyPath, const QString& name, RegistryType type,
                   const QByteArray& data) {
    // Going to RegistryStore directly, not through WriteRegistryString, puts the type and bytes
    // down exactly as given. A failing QVERIFY here records the failure and returns from this
    // helper only.
    const auto store = RegistryStore::open(registryStorePath());
    QVERIFY(store);
    const auto key = store->createKey(kRoot, keyPath);
    QVERIFY(key);
    QVERIFY(store->setValue(*key, name, type, data));
}

// Opens the file read-only and runs SQLite's integrity check. It returns the first result row,
// which is "ok" for a sound database, or SQLite's error message when no row comes.
QString integrityOf(const QString& file) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* check = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
    const QString result =
        sqlite3_step(check) == SQLITE_ROW
            ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)))
            : QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(check);
    sqlite3_close(db);
    return result;
}

// Runs work in a child that has no right to write in a read-only folder. Root writes
// everywhere, so as root the child becomes the user nobody.
int runWithoutRootRights(const std::function<int()>& work) {
    // The group is dropped before the user, because once setuid has left root the process could no
    // longer change its group.
    constexpr uid_t kNobody = 65534;
    return exitCodeOf(forkChild([&] {
        // Exit code 3 marks a failure to drop rights, apart from the codes the work lambdas
        // return. Without root, the work runs as it is.
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) return 3;
        return work();
    }));
}

}  // namespace

using OptionalText = std::optional<QString>;
// Declared as metatypes so QTest data columns can hold a value type and an optional text, where an
// empty optional means the read found no value.
Q_DECLARE_METATYPE(RegistryType)
Q_DECLARE_METATYPE(OptionalText)

class TestRegistry : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_platform = std::make_unique<TestPlatform>();
        QVERIFY(m_platform->isValid());
    }

    void cleanup() { m_platform.reset(); }

    // Each row stores one value by key, name, type and bytes, then reads it by a key and name that
    // may differ. An empty expected optional means the read must find nothing.
    void readsOnlyStringValues_data() {
        QTest::addColumn<QString>("storedKey");
        QTest::addColumn<QString>("storedName");
        QTest::addColumn<RegistryType>("type");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("readKey");
        QTest::addColumn<QString>("readName");
        QTest::addColumn<OptionalText>("expected");

        const QString product = kProductKey;
        const QString database = kDatabaseKey;
        const auto string = RegistryType::String;
        // Stored under the product key but read under the database key, which no row of this kind
        // creates.
        QTest::newRow("missing key")
            << product << "Help Path" << string << QByteArray("C:\\") << database + "\\"
            << "Help Path" << OptionalText();
        // The key exists but holds only another value name.
        QTest::newRow("missing value")
            << database << "Tovira Path" << string << QByteArray("x") << database + "\\"
            << "Tovira Backup Path" << OptionalText();
        // Expanding strings, DWORDs and binary values all read as no value: only plain strings
        // count, and "%WinDir%" is not expanded.
        QTest::newRow("REG_EXPAND_SZ") << database << "Tovira Path" << RegistryType::ExpandString
                                       << QByteArray("%WinDir%\\a.mdb") << database + "\\"
                                       << "Tovira Path" << OptionalText();
        QTest::newRow("REG_DWORD") << database << "Tovira Path" << RegistryType::Dword
                                   << QByteArray("\x2a\0\0\0", 4) << database + "\\"
                                   << "Tovira Path" << OptionalText();
        QTest::newRow("REG_BINARY") << database << "Tovira Path" << RegistryType::Binary
                                    << QByteArray("abc") << database + "\\"
                                    << "Tovira Path" << OptionalText();
        // The text ends at the first NUL. The 17 bytes are two 8-character paths with a NUL
        // between them, and only the first path comes back.
        QTest::newRow("NUL in the middle")
            << database << "Tovira Path" << string << QByteArray("C:\\a.mdb\0C:\\b.mdb", 17)
            << database + "\\"
            << "Tovira Path" << OptionalText("C:\\a.mdb");
        // With or without a trailing NUL, 9 bytes or 8, the same 8-character path is read.
        QTest::newRow("terminating NUL") << database << "Tovira Path" << string
                                         << QByteArray("C:\\a.mdb\0", 9) << database + "\\"
                                         << "Tovira Path" << OptionalText("C:\\a.mdb");
        QTest::newRow("no terminating NUL")
            << database << "Tovira Path" << string << QByteArray("C:\\a.mdb") << database + "\\"
            << "Tovira Path" << OptionalText("C:\\a.mdb");
        // An empty string is a value, unlike a missing one: both no bytes and a lone NUL read as
        // an empty text.
        QTest::newRow("empty string")
            << database << "Tovira Path" << string << QByteArray() << database + "\\"
            << "Tovira Path" << OptionalText("");
        QTest::newRow("only a NUL")
            << database << "Tovira Path" << string << QByteArray(1, '\0') << database + "\\"
            << "Tovira Path" << OptionalText("");
        // A key path matches with or without its trailing backslash; the next row shows that key
        // and value names also ignore letter case.
        QTest::newRow("key without trailing backslash")
            << product << "Version Number" << string << QByteArray("4.2")
            << "Software\\Brellin\\Tovira"
            << "Version Number" << OptionalText("4.2");
        QTest::newRow("other letter case")
            << database << "Tovira Path" << string << QByteArray("C:\\a.mdb")
            << "SOFTWARE\\brellin\\TOVIRA\\database\\"
            << "TOVIRA PATH" << OptionalText("C:\\a.mdb");
        // The stored bytes are UTF-8, so accented letters, the dash and the check mark survive the
        // read.
        QTest::newRow("non-ASCII text")
            << product << "Company Name" << string << QString("Frère & Søn – Köln ✓").toUtf8()
            << product << "Company Name" << OptionalText("Frère & Søn – Köln ✓");
    }

    void readsOnlyStringValues() {
        QFETCH(QString, storedKey);
        QFETCH(QString, storedName);
        QFETCH(RegistryType, type);
        QFETCH(QByteArray, data);
        QFETCH(QString, readKey);
        QFETCH(QString, readName);
        QFETCH(OptionalText, expected);
        storeRawValue(storedKey, storedName, type, data);
        QCOMPARE(ReadRegistryString(kRoot, readKey, readName), expected);
    }

    // The empty row expects a stored size of 0, and the non-ASCII row a size larger than its
    // character count.
    void writtenTextReadsBackWithItsByteLength_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("path") << "C:\\Program Files\\Tovira\\Database\\Tovira.mdb";
        QTest::newRow("non-ASCII") << "Frère & Søn Heizung – Köln ✓";
    }

    // Beyond the read-back, the stored value must have type String and a size equal to the UTF-8
    // byte count, with no terminating NUL counted.
    void writtenTextReadsBackWithItsByteLength() {
        QFETCH(QString, text);
        QVERIFY(WriteRegistryString(kRoot, kProductKey, "Company Name", text));
        QCOMPARE(ReadRegistryString(kRoot, kProductKey, "Company Name"), text);

        const auto store = RegistryStore::open(registryStorePath());
        QVERIFY(store);
        const auto key = store->openKey(kRoot, kProductKey);
        QVERIFY(key);
        const auto info = store->queryValueInfo(*key, "Company Name");
        QVERIFY(info);
        QCOMPARE(info->type, RegistryType::String);
        QCOMPARE(info->size, text.toUtf8().size());
    }

    // The write creates the missing key and its missing parents, so afterwards the product key
    // opens on its own. Reading with a trailing backslash finds the key that was written without
    // one.
    void writingCreatesMissingKeys() {
        const QString invoiceKey = "Software\\Brellin\\Tovira\\Invoice Parameters";
        QVERIFY(WriteRegistryString(kRoot, invoiceKey, "Labor Rate", "85.00"));
        QCOMPARE(ReadRegistryString(kRoot, invoiceKey + "\\", "Labor Rate"), "85.00");
        const auto store = RegistryStore::open(registryStorePath());
        QVERIFY(store);
        QVERIFY(store->openKey(kRoot, kProductKey));
    }

    // A DWORD of four zero bytes under the name gives way to the string write, and the read, which
    // skips non-string types, now finds the text.
    void writingReplacesAValueOfAnotherType() {
        storeRawValue(kDatabaseKey, "Tovira Path", RegistryType::Dword, QByteArray(4, '\0'));
        QVERIFY(WriteRegistryString(kRoot, kDatabaseKey, "Tovira Path", "C:\\a.mdb"));
        QCOMPARE(ReadRegistryString(kRoot, kDatabaseKey, "Tovira Path"), "C:\\a.mdb");
    }

    void storeThatCannotBeOpenedReadsNothingAndRefusesWrites_data() {
        QTest::addColumn<QString>("blocker");  // what stands where the store should be
        QTest::newRow("platform root is a file") << "root file";
        QTest::newRow("store is a folder") << "store folder";
        QTest::newRow("store is not a database") << "store file";
    }

    // The environment variable moves the platform root to a new folder, so registryStorePath below
    // points inside it.
    void storeThatCannotBeOpenedReadsNothingAndRefusesWrites() {
        QFETCH(QString, blocker);
        const QByteArray garbage = "not a registry store\n";
        const QString root = m_platform->path("root");
        qputenv("TOVIRA_PLATFORM_ROOT", QFile::encodeName(root));
        QVERIFY(QDir().mkpath(root));
        // For "root file" the folder is removed and the garbage file takes its name, so no store
        // can exist beneath it; "store folder" puts a directory at the store path; "store file"
        // writes a non-database file there.
        const QString blocked = blocker == "root file" ? root : registryStorePath();
        if (blocker == "root file") QVERIFY(QDir().rmdir(root));
        if (blocker == "store folder") {
            QVERIFY(QDir().mkpath(blocked));
        } else {
            QFile file(blocked);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(garbage) == garbage.size());
        }

        // Every case must refuse the write and read nothing.
        QVERIFY(!WriteRegistryString(kRoot, kProductKey, "Version Number", "4.2"));
        QCOMPARE(ReadRegistryString(kRoot, kProductKey, "Version Number"), OptionalText());
        // The garbage file must be left byte for byte as written, so a failed open neither
        // overwrites nor truncates what stands at the path.
        if (blocker != "store folder") {
            QFile file(blocked);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), garbage);
        }
    }

    void storeIsReadWhereNothingCanBeWritten_data() {
        QTest::addColumn<bool>("fullDisk");  // else a read-only folder
        QTest::newRow("full disk") << true;
        QTest::newRow("read-only folder") << false;
    }

    // The backup path is written while the store can still be written. A child then checks that
    // the value still reads while a write of another value is refused.
    void storeIsReadWhereNothingCanBeWritten() {
        QFETCH(bool, fullDisk);
        QVERIFY(WriteRegistryString(kRoot, kDatabaseKey, "Tovira Backup Path", "D:\\b.mdb"));
        constexpr int kUnreachable = 2;
        const auto readButNotWrite = [] {
            // A child that cannot even read the store returns kUnreachable, and the test skips
            // rather than fails.
            if (!QFileInfo(registryStorePath()).isReadable()) return kUnreachable;
            const bool read =
                ReadRegistryString(kRoot, kDatabaseKey, "Tovira Backup Path") == "D:\\b.mdb";
            const bool refused = !WriteRegistryString(kRoot, kDatabaseKey, "Tovira Path", "x");
            return read && refused ? 0 : 1;
        };
        int answer = 0;
        if (fullDisk) {
            // A file size limit of 0 lets no file grow, as on a full disk.
            answer = runWithFileSizeLimit(0, readButNotWrite);
        } else {
            // The store's folder, open to every user for reading alone.
            const QString root = m_platform->root();
            // Read and search rights for all, and write rights for none, until the owner's write
            // right is put back after the child.
            QFile::setPermissions(root, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                            QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
            answer = runWithoutRootRights(readButNotWrite);
            QFile::setPermissions(root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        if (answer == kUnreachable) QSKIP("the temporary folder is closed to other users");
        QCOMPARE(answer, 0);
        // Back in the parent, the refused write must have left no value under that name.
        QCOMPARE(ReadRegistryString(kRoot, kDatabaseKey, "Tovira Path"), OptionalText());
    }

    // A read on an empty platform root finds no value and must leave the root without any file,
    // the store included.
    void readingAMissingStoreMakesNone() {
        QCOMPARE(ReadRegistryString(kRoot, kProductKey, "Version Number"), OptionalText());
        QCOMPARE(filesIn(m_platform->root()), QStringList());
    }

    // Starts kWriters copies of this executable in writer mode at once. Their error output is
    // forwarded, so a lost-value message shows in the test log.
    void threeProgramsWritingAtOnceLoseNothing() {
        QList<QProcess*> writers;
        for (int writer = 0; writer < kWriters; ++writer) {
            auto* process = new QProcess(this);
            process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            process->start(QCoreApplication::applicationFilePath(),
                           {kWriterArgument, QString::number(writer)});
            writers.append(process);
        }
        for (QProcess* process : writers) {
            // Each child gets up to 90 seconds and must exit normally with code 0, meaning every
            // read-back matched.
            QVERIFY(process->waitForFinished(90000));
            QCOMPARE(process->exitStatus(), QProcess::NormalExit);
            QCOMPARE(process->exitCode(), 0);
        }
        // Afterwards all 600 values must be there with their own texts, and the database must pass
        // the integrity check.
        for (int writer = 0; writer < kWriters; ++writer) {
            for (int value = 0; value < kValuesPerWriter; ++value) {
                QCOMPARE(ReadRegistryString(kRoot, kWriterKey, writerValueName(writer, value)),
                         writerText(writer, value));
            }
        }
        QCOMPARE(integrityOf(registryStorePath()), "ok");
    }

private:
    std::unique_ptr<TestPlatform> m_platform;
};

// The writer argument is checked before QCoreApplication and QTest start, so a writer child only
// runs writeValuesAsChild and exits with its result. argv[2] is the writer number, and a text that
// is not a number gives 0.
int main(int argc, char* argv[]) {
    if (argc == 3 && qstrcmp(argv[1], kWriterArgument) == 0)
        return writeValuesAsChild(QByteArray(argv[2]).toInt());
    QCoreApplication app(argc, argv);
    TestRegistry test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_registry.moc"
