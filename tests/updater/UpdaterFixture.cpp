/*
 * Sets up the updater under test and the local server it downloads from. Construction writes the
 * settings the updater reads (installation path, server address, public key), so it comes before
 * open. After that, publish places a version file, a setup program and its signature on the
 * server, and open, window and startDownload drive the window. Signatures made by sign use the
 * fixture's own minisign key pair, so they verify against the configured key unless a test serves
 * another signature.
 */
#include "tests/updater/UpdaterFixture.h"

#include <QDir>
#include <QPushButton>

#include "common/SettingsKeys.h"
#include "common/UpdateServer.h"
#include "tests/support/WindowProbe.h"
#include "updater/SetupNames.h"

using namespace std::chrono_literals;

UpdaterFixture::UpdaterFixture()
    : installation(platform.path("Tovira") + "/"),
      startRecord(platform.path("setup-started")),
      keys(makeMinisignKeys(platform.path("keys"))) {
    QDir().mkpath(installation + "Setup");
    // A short network timeout keeps the tests where the server never answers brief.
    program.networkTimeout = 500ms;
    setSetting(kProductKey, "Application Path", installation);
    setSetting(kProductKey, kUpdateServerSetting, server.baseUrl());
    setSetting(kProductKey, kUpdatePublicKeySetting, keys.publicKey);
}

QByteArray UpdaterFixture::sign(const QString& fileName, const QByteArray& setup,
                                const SigningOptions& options) {
    // The file is written under its published name before signing, since minisign's default
    // trusted comment names the signed file.
    const QString file = platform.path("signing/" + fileName);
    QDir().mkpath(platform.path("signing"));
    writeFile(file, setup);
    return minisignSignature(keys, file, options);
}

QByteArray UpdaterFixture::publish(const QString& version) {
    const QString recorder = platform.path("recording-setup");
    makeRecordingProgram(recorder, startRecord);
    const QByteArray setup = fileBytes(recorder);
    // Dereferenced without a check: version must be one that setupFileName turns into a name.
    const QString name = *setupFileName(version);
    publish(version, setup, sign(name, setup));
    return setup;
}

void UpdaterFixture::publish(const QString& version, const QByteArray& setup,
                             const QByteArray& signature) {
    // The signature is served at the setup program's path plus .minisig, and the version file at a
    // fixed path, so one publish answers all three requests of a download.
    const QByteArray path = "/Download/" + setupFileName(version).value_or("").toLatin1();
    server.serve("/Download/Tovira-CurrentVersion.txt", {200, version.toLatin1()});
    server.serve(path, {200, setup});
    server.serve(path + ".minisig", {200, signature});
}

Main* UpdaterFixture::open() {
    program.showMain();
    return window();
}

Main* UpdaterFixture::window() const {
    return qobject_cast<Main*>(program.windows.find(Main::kWindowName));
}

void UpdaterFixture::startDownload() { control<QPushButton>(window(), "cmdDownload")->click(); }
