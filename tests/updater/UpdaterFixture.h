#pragma once

#include <QByteArray>
#include <QString>

#include "tests/common/TestSettings.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/ManualTimers.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestPlatform.h"
#include "tests/updater/Minisign.h"
#include "updater/UpdaterMain.h"
#include "updater/UpdaterProgram.h"

// Updater in a temporary platform root, with scripted messages, timers on a manual clock and the
// maker's web server on 127.0.0.1. Its settings name the installation, the server and the key the
// server's setup programs are signed with. Ending the program is recorded instead of leaving the
// event loop.
struct UpdaterFixture {
    UpdaterFixture();

    // Publishes version with a setup program that records its start, signed with the fixture's
    // key; returns the setup program's bytes.
    QByteArray publish(const QString& version);
    // Publishes version with the given setup program and its signature file.
    void publish(const QString& version, const QByteArray& setup, const QByteArray& signature);
    // The signature file for a setup program of that name, signed with the fixture's key.
    QByteArray sign(const QString& fileName, const QByteArray& setup,
                    const SigningOptions& options = {});

    // Loads and shows the window.
    Main* open();
    Main* window() const;
    // Clicks "Start Download" and lets the download run to its end.
    void startDownload();
    // The files in the installation's "Setup" folder.
    QStringList setupFolder() const { return filesIn(installation + "Setup"); }

    TestPlatform platform;
    ScriptedMessages messages;
    ManualTimers timers;
    LocalHttpServer server;
    bool ended = false;
    UpdaterProgram program{messages, timers, [this] { ended = true; }};
    QString installation;  // "Application Path"
    QString startRecord;   // written by the recording setup program when it starts
    MinisignKeys keys;
};
