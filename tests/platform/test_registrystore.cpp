/*
 * Tests RegistryStore, a file-backed store of keys and typed values under a RootKey, opened from
 * registryStorePath. init gives each test a fresh TestPlatform and an open store, and cleanup
 * drops the store before the platform. The cases check four behaviours. Key paths match regardless
 * of letter case and one trailing backslash. The first spelling of a name is kept. readTree
 * returns keys in a fixed order. deleteKeyTree removes a subtree but not keys that merely share
 * its prefix. They also check stale handles, rollback of a failed transaction, and the buffer size
 * needed to read value data.
 */
#include <QTest>

#include "platform/os/Paths.h"
#include "platform/os/RegistryStore.h"
#include "tests/support/TestPlatform.h"

namespace {

constexpr RootKey kRoot = RootKey::LocalMachine;

// Lists every key path under kRoot in readTree's order, with the root itself as the empty path. It
// returns an empty list when readTree fails, because value_or then supplies no keys.
QStringList keyPaths(RegistryStore& store) {
    QStringList paths;
    const auto tree = store.readTree(kRoot, QString());
    for (const RegistryKeyContents& key : tree.value_or(QList<RegistryKeyContents>{}))
        paths.append(key.path);
    return paths;
}

}  // namespace

class TestRegistryStore : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // Each test gets its own TestPlatform, made before the store is opened at
        // registryStorePath.
        m_platform = std::make_unique<TestPlatform>();
        QVERIFY(m_platform->isValid());
        QString error;
        m_store = RegistryStore::open(registryStorePath(), &error);
        QVERIFY2(m_store, qPrintable(error));
    }

    void cleanup() {
        // The reverse of init: the store is closed before the platform it was opened in goes away.
        m_store.reset();
        m_platform.reset();
    }

    void keyPathsNameKeysWhateverTheirSpelling_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("found");
        QTest::newRow("same spelling") << "Software\\Brellin\\Tovira\\Database" << true;
        QTest::newRow("trailing backslash") << "Software\\Brellin\\Tovira\\Database\\" << true;
        QTest::newRow("other letter case") << "SOFTWARE\\brellin\\TOVIRA\\database\\" << true;
        QTest::newRow("non-ASCII letter case") << "software\\SOCIÉTÉ GÉNÉRALE" << true;
        // Creating the deep key makes its parents on the way, so a parent path is found too.
        QTest::newRow("parent created on the way") << "Software\\Brellin" << true;
        QTest::newRow("missing key") << "Software\\Brellin\\Tovira\\Data" << false;
        // An empty name between backslashes, a leading backslash or a second trailing backslash
        // makes the path name no key.
        QTest::newRow("empty name inside") << "Software\\\\Brellin\\Tovira" << false;
        QTest::newRow("leading backslash") << "\\Software\\Brellin\\Tovira" << false;
        QTest::newRow("two trailing backslashes") << "Software\\Brellin\\Tovira\\\\" << false;
    }

    void keyPathsNameKeysWhateverTheirSpelling() {
        QFETCH(QString, path);
        QFETCH(bool, found);
        QVERIFY(m_store->createKey(kRoot, "Software\\Brellin\\Tovira\\Database"));
        QVERIFY(m_store->createKey(kRoot, "Software\\Société Générale"));
        // Both keys are created first, so only the spelling of path decides whether openKey finds
        // one.
        QCOMPARE(m_store->openKey(kRoot, path).has_value(), found);
    }

    void firstSpellingOfKeysAndValuesIsKept() {
        QVERIFY(m_store->createKey(kRoot, "Software\\Brellin"));
        auto key = m_store->createKey(kRoot, "SOFTWARE\\BRELLIN\\Tovira\\");
        QVERIFY(key);
        QVERIFY(m_store->setValue(*key, "Tovira Path", RegistryType::String, "first"));
        // A second write under another case replaces the same value: its type and data change, but
        // its stored name does not.
        QVERIFY(m_store->setValue(*key, "TOVIRA PATH", RegistryType::ExpandString, "second"));

        const auto tree = m_store->readTree(kRoot, "software\\brellin\\tovira");
        QVERIFY(tree);
        QCOMPARE(tree->size(), 1);
        // Software and Brellin keep the spelling of the first createKey, and Tovira that of the
        // second, although the read used all lower case.
        QCOMPARE(tree->at(0).path, "Software\\Brellin\\Tovira");
        QCOMPARE(tree->at(0).values.size(), 1);
        QCOMPARE(tree->at(0).values.at(0).name, "Tovira Path");
        QCOMPARE(tree->at(0).values.at(0).type, RegistryType::ExpandString);
        QCOMPARE(tree->at(0).values.at(0).data, QByteArray("second"));
    }

    void treeListsEachKeyBeforeItsChildren() {
        for (const char* path : {"B", "A B", "A\\C\\D", "A", "A\\C"})
            QVERIFY(m_store->createKey(kRoot, path));
        // The walk is depth first: each key is followed by its whole subtree, then its next
        // sibling by name. A\C\D therefore comes before A B, although a space sorts before a
        // backslash.
        QCOMPARE(keyPaths(*m_store), QStringList({"", "A", "A\\C", "A\\C\\D", "A B", "B"}));
    }

    void deletingAKeyTreeKeepsItsNamesakes() {
        auto database = m_store->createKey(kRoot, "Tovira\\Database");
        auto namesake = m_store->createKey(kRoot, "Tovira2");
        QVERIFY(database && namesake);
        QVERIFY(m_store->createKey(kRoot, "Tovira Extra"));
        QVERIFY(m_store->setValue(*database, "Tovira Path", RegistryType::String, "db"));
        QVERIFY(m_store->setValue(*namesake, "Kept", RegistryType::String, "yes"));

        QVERIFY(m_store->deleteKeyTree(kRoot, "TOVIRA\\"));
        QCOMPARE(keyPaths(*m_store), QStringList({"", "Tovira Extra", "Tovira2"}));
        // The namesake's handle and value survive the deletion.
        QVERIFY(m_store->queryValueInfo(*namesake, "Kept"));
        // A key made again under the old name starts empty.
        database = m_store->createKey(kRoot, "Tovira\\Database");
        QVERIFY(database);
        QVERIFY(!m_store->queryValueInfo(*database, "Tovira Path"));
        // The root key, given as the empty path, cannot be deleted.
        QVERIFY(!m_store->deleteKeyTree(kRoot, ""));
    }

    void aKeyClosedOrDeletedElsewhereTakesNoValue() {
        auto deleted = m_store->createKey(kRoot, "Software\\Gone");
        auto closed = m_store->createKey(kRoot, "Software\\Closed");
        QVERIFY(deleted && closed);
        // A second store opened on the same file stands for another process.
        const auto otherProcess = RegistryStore::open(registryStorePath());
        QVERIFY(otherProcess && otherProcess->deleteKeyTree(kRoot, "Software\\Gone"));
        m_store->closeKey(*closed);

        QVERIFY(!m_store->setValue(*deleted, "Name", RegistryType::String, "text"));
        // Both handles are refused: one because its key was deleted through the other store, one
        // because it was closed here.
        QVERIFY(!m_store->setValue(*closed, "Name", RegistryType::String, "text"));
        // Closing a handle does not delete its key, so Software\Closed stays in the tree.
        QCOMPARE(keyPaths(*m_store), QStringList({"", "Software", "Software\\Closed"}));
    }

    void aFailedTransactionKeepsNothing() {
        bool wrote = false;
        // The callback's false return must undo everything done inside it, although each call
        // there succeeded.
        const bool done = m_store->transaction([&] {
            const auto key = m_store->createKey(kRoot, "Software\\Brellin\\Tovira");
            wrote = key && m_store->setValue(*key, "Version Number", RegistryType::String, "1");
            return false;  // a later change of the batch failed
        });
        QVERIFY(wrote);
        QVERIFY(!done);
        const auto otherProcess = RegistryStore::open(registryStorePath());
        QVERIFY(otherProcess);
        // A fresh store sees only the root, so nothing from the failed batch reached the file.
        QCOMPARE(keyPaths(*otherProcess), QStringList({""}));
    }

    void valueDataNeedsABufferOfItsSize() {
        const auto key = m_store->createKey(kRoot, "Software");
        QVERIFY(key);
        // The two-argument QByteArray keeps all five bytes including the embedded NUL, which the
        // literal alone would cut off.
        QVERIFY(m_store->setValue(*key, "Name", RegistryType::Binary,
                                  QByteArray("12\0"
                                             "45",
                                             5)));
        QCOMPARE(m_store->queryValueInfo(*key, "name")->size, 5);
        // A 4-byte buffer for 5 bytes yields no data at all rather than a truncated copy.
        QVERIFY(!m_store->queryValueData(*key, "name", 4));
        QCOMPARE(m_store->queryValueData(*key, "name", 5), QByteArray("12\0"
                                                                      "45",
                                                                      5));
    }

private:
    std::unique_ptr<TestPlatform> m_platform;
    std::unique_ptr<RegistryStore> m_store;
};

QTEST_GUILESS_MAIN(TestRegistryStore)
#include "test_registrystore.moc"
