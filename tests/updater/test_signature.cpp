/*
 * Checks SetupSignature against real minisign output. Each data row pairs a public key, a
 * signature file and setup bytes with the exact problem text expected, and an empty text means the
 * signature passes. Keys and signatures are made by minisign in the data function. The hash is
 * built the way a download builds it, in pieces, so the check works from a hash and a name, not
 * from a file on disk.
 */
#include <QTemporaryDir>
#include <QTest>

#include "tests/support/TestPlatform.h"
#include "tests/updater/Minisign.h"
#include "updater/SetupHash.h"
#include "updater/SetupSignature.h"

namespace {

constexpr char kName[] = "Tovira-214-Setup.exe";

QByteArray hashOf(const QByteArray& bytes) {
    SetupHash hash;
    // In pieces, as a download adds them.
    for (qsizetype at = 0; at < bytes.size(); at += 1024)
        hash.add(QByteArrayView(bytes).sliced(at, qMin<qsizetype>(1024, bytes.size() - at)));
    // For the 3000-byte setup the pieces are 1024, 1024 and 952 bytes, the last slice cut to what
    // remains.
    return hash.finish();
}

// What the check says about a signature file for the setup program, or why it cannot read it.
QString verdict(const QString& publicKey, const QByteArray& signatureFile,
                const QByteArray& setup) {
    QString problem;
    const auto signature = SetupSignature::read(publicKey, signatureFile, &problem);
    // A signature file that cannot be read gives read's problem text; a readable one is judged
    // against the hash and the fixed name kName.
    return signature ? signature->problemWith(hashOf(setup), kName) : problem;
}

}  // namespace

class TestSignature : public QObject {
    Q_OBJECT
private slots:
    void onlyTheSignedFileOfThatNamePasses_data();
    void onlyTheSignedFileOfThatNamePasses();

private:
    // Holds the key pairs and the signed file that the data rows are made from; removed when the
    // test object is destroyed.
    QTemporaryDir m_folder;
};

void TestSignature::onlyTheSignedFileOfThatNamePasses_data() {
    QTest::addColumn<QString>("publicKey");
    QTest::addColumn<QByteArray>("signatureFile");
    QTest::addColumn<QByteArray>("setup");
    QTest::addColumn<QString>("problem");

    const MinisignKeys keys = makeMinisignKeys(m_folder.filePath("keys"));
    const MinisignKeys otherKeys = makeMinisignKeys(m_folder.filePath("other"));
    QByteArray setup(3000, '\0');
    // The bytes follow a repeating pattern rather than zeros, so flipping one of them changes real
    // content.
    for (int i = 0; i < setup.size(); ++i) setup[i] = char(i * 13);
    const QString file = m_folder.filePath(kName);
    writeFile(file, setup);
    const QByteArray good = minisignSignature(keys, file);
    QByteArray changed = setup;
    // Flips the lowest bit of one byte in the middle and leaves the size as it was.
    changed[1500] = char(changed[1500] ^ 1);
    QByteArray alteredComment = good;
    // minisign's default trusted comment contains a tab followed by hashed; adding a space changes
    // the comment text while its global signature stays as it was.
    alteredComment.replace("\thashed", "\thashed ");

    QTest::newRow("good") << keys.publicKey << good << setup << "";
    QTest::newRow("one byte changed")
        << keys.publicKey << good << changed << "The signature does not match the downloaded file.";
    QTest::newRow("another key") << otherKeys.publicKey << good << setup
                                 << "The setup program was signed with another key.";
    // The comment names a different setup file, though the signature covers the right bytes.
    QTest::newRow("another file's name")
        << keys.publicKey
        << minisignSignature(keys, file, {"timestamp:1\tfile:Tovira-215-Setup.exe\thashed"})
        << setup << "The signature was made for another file.";
    // The comment names the file with an extra suffix, so a check that compared only the start of
    // the name would let it through; this row expects it to be rejected.
    QTest::newRow("name only as a prefix")
        << keys.publicKey << minisignSignature(keys, file, {"file:Tovira-214-Setup.exe.old"})
        << setup << "The signature was made for another file.";
    QTest::newRow("trusted comment altered")
        << keys.publicKey << alteredComment << setup
        << "The trusted comment of the signature does not match its signature.";
    // Legacy signing is rejected on its form alone, even with the right name in the comment.
    QTest::newRow("legacy form") << keys.publicKey
                                 << minisignSignature(keys, file, {QString("file:") + kName, true})
                                 << setup
                                 << "The signature is of the legacy form, which is not accepted.";
    // Half a signature file and a plain error body both fail to parse, before any key is compared.
    QTest::newRow("truncated") << keys.publicKey << good.left(good.size() / 2) << setup
                               << "The signature file is not a minisign signature.";
    QTest::newRow("an error page") << keys.publicKey << QByteArray("Not Found") << setup
                                   << "The signature file is not a minisign signature.";
    // Key problems come from read, so they show up even though the signature file is good.
    QTest::newRow("no key") << "" << good << setup << "No update public key is configured.";
    QTest::newRow("not a key") << "RWQ-not-a-key" << good << setup
                               << "The update public key is not a minisign public key.";
}

void TestSignature::onlyTheSignedFileOfThatNamePasses() {
    QFETCH(QString, publicKey);
    QFETCH(QByteArray, signatureFile);
    QFETCH(QByteArray, setup);
    QFETCH(QString, problem);
    QCOMPARE(verdict(publicKey, signatureFile, setup), problem);
}

QTEST_MAIN(TestSignature)
#include "test_signature.moc"
