/*
 * Runs the minisign command-line tool to make key pairs and signature files for the updater tests.
 * Every call goes through runMinisign, which fails the running test with minisign's error output
 * when the tool does not finish cleanly; callers then get an empty key or an empty signature
 * instead of stopping. A key pair must exist before signing, since signing reads its secret key
 * file.
 */
#include "tests/updater/Minisign.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "tests/support/TestPlatform.h"

namespace {

bool runMinisign(const QStringList& arguments) {
    QProcess minisign;
    // Standard input is the null device, so any prompt from minisign reads end of file instead of
    // leaving the process waiting.
    minisign.setStandardInputFile(QProcess::nullDevice());
    minisign.start("minisign", arguments);
    // Success needs all three: finished within 30 seconds, not crashed, and exit code 0.
    const bool ran = minisign.waitForFinished(30000) &&
                     minisign.exitStatus() == QProcess::NormalExit && minisign.exitCode() == 0;
    if (!ran)
        QTest::qFail(qPrintable("minisign failed: " + minisign.readAllStandardError()), __FILE__,
                     __LINE__);
    return ran;
}

}  // namespace

MinisignKeys makeMinisignKeys(const QString& folder) {
    QDir().mkpath(folder);
    MinisignKeys keys{QString(), folder + "/minisign.key"};
    const QString publicKeyFile = folder + "/minisign.pub";
    // -W leaves the secret key unencrypted, so signing later needs no password.
    if (runMinisign({"-G", "-W", "-p", publicKeyFile, "-s", keys.secretKeyFile}))
        keys.publicKey = fileText(publicKeyFile).split('\n').value(1).trimmed();
    return keys;
}

QByteArray minisignSignature(const MinisignKeys& keys, const QString& file,
                             const SigningOptions& options) {
    QTemporaryDir folder;
    const QString signatureFile = folder.filePath("signature.minisig");
    QStringList arguments{"-S", "-s", keys.secretKeyFile, "-m", file, "-x", signatureFile};
    if (!options.trustedComment.isEmpty()) arguments << "-t" << options.trustedComment;
    if (options.legacy) arguments << "-l";
    // The signature is read before the temporary folder is removed on return; a failed run gives
    // an empty array.
    return runMinisign(arguments) ? fileBytes(signatureFile) : QByteArray();
}
