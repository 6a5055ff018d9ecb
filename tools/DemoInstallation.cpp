/*
 * Lays out a demo installation under one folder by copying the built programs and help pages,
 * creating the main SQLite database from resource scripts, publishing a signed newer update with
 * an nginx configuration to serve it, and writing registry settings. createDemoInstallation runs
 * these steps in order and stops at the first failure, leaving whatever was already made.
 * publishUpdate produces the public key that seedRegistry then stores, so seeding must come last.
 * Every helper reports through fail, which fills the optional error text and returns false.
 */
#include "tools/DemoInstallation.h"

#include <sqlite3.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "common/SettingsKeys.h"
#include "common/UpdateServer.h"

namespace {

// Always returns false, so callers can write "return fail(...)" or "ok = cond || fail(...)". The
// reason is stored only when the caller passed an error pointer.
bool fail(QString* error, const QString& reason) {
    if (error) *error = reason;
    return false;
}

// A missing or unreadable file gives an empty array, the same as an empty file. It reads Qt
// resources such as ":/main-database.sql" and plain files such as the public key alike.
QByteArray resourceText(const QString& name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The whole script runs in one sqlite3_exec call. On failure, SQLite's allocated message is copied
// before it is freed, giving an error like ":/demo-rows.sql: <message>".
bool runScript(sqlite3* db, const QString& resource, QString* error) {
    const QByteArray script = resourceText(resource);
    char* message = nullptr;
    if (sqlite3_exec(db, script.constData(), nullptr, nullptr, &message) == SQLITE_OK) return true;
    const QString reason = QString::fromUtf8(message);
    sqlite3_free(message);
    return fail(error, resource + ": " + reason);
}

bool copyFile(const QString& from, const QString& to, QString* error) {
    // QFile::copy will not overwrite an existing target, so the target is removed first to let a
    // rerun replace it.
    QFile::remove(to);
    if (QFile::copy(from, to)) return true;
    return fail(error, "Cannot copy " + from + " to " + to);
}

bool copyPrograms(const QString& programsFolder, const QString& installation,
                  const QString& windowsFolder, QString* error) {
    // Stops at the first program that fails, leaving earlier copies in place. hh.exe goes to the
    // platform's Windows folder, not the installation.
    for (const char* program : {"Oskaro.exe", "Updater.exe", "Velkin.exe", "Tovira.exe"})
        if (!copyFile(programsFolder + "/" + program, installation + "/" + program, error))
            return false;
    return copyFile(programsFolder + "/hh.exe", windowsFolder + "/hh.exe", error);
}

bool copyHelpPages(const QString& helpFolder, QString* error) {
    const QString helpFile = helpFolder + "/Tovira-Help.chm";
    // The help file is a folder of that name, and each page of the same-named resource folder is
    // copied into it.
    QDir().mkpath(helpFile);
    QDirIterator pages(":/help/Tovira-Help.chm");
    while (pages.hasNext()) {
        const QString page = pages.next();
        if (!copyFile(page, helpFile + "/" + pages.fileName(), error)) return false;
        // Explicit permissions give the owner write access on each copied page, whatever mode the
        // copy produced.
        QFile::setPermissions(
            helpFile + "/" + pages.fileName(),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    return true;
}

// One registry value to write: key and name point at constant strings, and the value is held by
// the Seed.
struct Seed {
    const char* key;
    const char* name;
    QString value;
};

// The update the demo's web server publishes: a newer version and its setup program, which notes
// that it ran and opens the main program.
constexpr char kPublishedVersion[] = "3.3.0";
// The script finds the installation as the parent of its own folder, so it works once it sits
// directly inside the installation, e.g. in Tovira/Setup. It appends a line to
// Setup/setup-ran.txt, then replaces itself with Tovira.exe.
constexpr char kSetupFileName[] = "Tovira-330-Setup.exe";
constexpr char kSetupProgram[] =
    "#!/bin/sh\n"
    "# Setup program of the demo's published update.\n"
    "installation=$(cd \"$(dirname \"$0\")/..\" && pwd)\n"
    "date '+Tovira 3.3.0 demo setup ran on %c' >> \"$installation/Setup/setup-ran.txt\"\n"
    "exec \"$installation/Tovira.exe\"\n";

// Truncates any existing file. It succeeds only when the file opens, every byte is written and the
// data is flushed.
bool writeFile(const QString& path, const QByteArray& bytes, QString* error) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush())
        return true;
    return fail(error, "Cannot write " + path);
}

// Stdin comes from the null device so minisign cannot wait on a prompt. The run is limited to 30
// seconds, and the error joins minisign's stderr with Qt's process error, e.g. when the program
// cannot be started.
bool runMinisign(const QStringList& arguments, QString* error) {
    QProcess minisign;
    minisign.setStandardInputFile(QProcess::nullDevice());
    minisign.start("minisign", arguments);
    if (minisign.waitForFinished(30000) && minisign.exitStatus() == QProcess::NormalExit &&
        minisign.exitCode() == 0)
        return true;
    return fail(error,
                "minisign failed: " + QString::fromLocal8Bit(minisign.readAllStandardError()) +
                    minisign.errorString());
}

// Signs the setup program with a key pair made for this demo alone; the secret key is gone once
// it has signed. Returns the public key line.
bool signSetupProgram(const QString& setupFile, QString* publicKey, QString* error) {
    // The key folder and the secret key in it are deleted when keys goes out of scope. -W makes
    // the key pair without a password. The public key file's second line holds the key itself.
    QTemporaryDir keys;
    const QString publicKeyFile = keys.filePath("demo.pub");
    const QString secretKeyFile = keys.filePath("demo.key");
    if (!runMinisign({"-G", "-W", "-p", publicKeyFile, "-s", secretKeyFile}, error) ||
        !runMinisign({"-S", "-s", secretKeyFile, "-m", setupFile}, error))
        return false;
    *publicKey = QString::fromLatin1(resourceText(publicKeyFile).split('\n').value(1)).trimmed();
    return true;
}

// The web server's configuration: it serves the web folder on 127.0.0.1 and keeps all its own
// files beside this configuration.
QByteArray webServerConfiguration(const QString& serverFolder, const QString& webFolder) {
    // Each temp path goes under serverFolder/temp, e.g. client_body_temp_path
    // ".../web-server/temp/client_body", so nginx writes nothing elsewhere. %1 appears twice and
    // both take kind.
    QByteArray temp;
    for (const char* kind : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"})
        temp +=
            QStringLiteral("    %1_temp_path \"%2/temp/%1\";\n").arg(kind, serverFolder).toUtf8();
    // "daemon off" keeps nginx in the foreground. .txt files are served as text/plain, so the
    // version file reads as text and everything else downloads as octet-stream.
    return QStringLiteral(
               "daemon off;\n"
               "worker_processes 1;\n"
               "pid \"%1/nginx.pid\";\n"
               "error_log stderr;\n"
               "events { worker_connections 64; }\n"
               "http {\n"
               "    access_log off;\n"
               "    default_type application/octet-stream;\n"
               "    types { text/plain txt; }\n")
               .arg(serverFolder)
               .toUtf8() +
           temp +
           QStringLiteral(
               "    server {\n"
               "        listen 127.0.0.1:%1;\n"
               "        root \"%2\";\n"
               "    }\n"
               "}\n")
               .arg(kDemoUpdatePort)
               .arg(webFolder)
               .toUtf8();
}

// The setup program must be written and made executable before it is signed. publicKey is filled
// only by the signing step.
bool publishUpdate(const QString& root, QString* publicKey, QString* error) {
    const QString download = root + "/web/Download";
    const QString serverFolder = root + "/web-server";
    if (!QDir().mkpath(download) || !QDir().mkpath(serverFolder + "/temp"))
        return fail(error, "Cannot create " + download);
    const QString setupFile = download + "/" + kSetupFileName;
    // The version text is written without a trailing newline.
    return writeFile(download + "/Tovira-CurrentVersion.txt", kPublishedVersion, error) &&
           writeFile(setupFile, kSetupProgram, error) &&
           QFile::setPermissions(setupFile, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                QFile::ReadGroup | QFile::ExeGroup |
                                                QFile::ReadOther | QFile::ExeOther) &&
           signSetupProgram(setupFile, publicKey, error) &&
           writeFile(serverFolder + "/nginx.conf",
                     webServerConfiguration(serverFolder, root + "/web"), error);
}

bool seedRegistry(const QString& installation, const QString& publicKey, QString* error) {
    const QString app = installation + "/";
    // Version Number 3.2.0 is below the published 3.3.0, so the update server below offers an
    // update. Automatic checks are off.
    const Seed seeds[] = {
        {kProductKey, "Application Path", app},
        {kProductKey, "Version Number", "3.2.0"},
        {kProductKey, "Auto Check for Updates", "False"},
        {kProductKey, "Help Path", app + "Help/"},
        {kDatabaseKey, "Tovira Path", app + "Database/Tovira.mdb"},
        {kDatabaseKey, "Tovira Backup Path", "None"},
        {kDatabaseKey, "USA-Cities Path", app + "Database/USA-Cities.mdb"},
        {kCompanyInformationKey, "Company Name", "Meadowbrook Heating & Cooling"},
        {kCompanyInformationKey, "Company Address", "1450 Orchard Avenue"},
        {kCompanyInformationKey, "Company City", "Springfield"},
        {kCompanyInformationKey, "Company State", "IL"},
        {kCompanyInformationKey, "Company Zip Code", "62704"},
        {kCompanyInformationKey, "Company Phone", "(217) 555-0142"},
        {kCompanyInformationKey, "Company Fax", "(217) 555-0143"},
        {kCompanyInformationKey, "Company Website", "www.meadowbrook-hvac.example"},
        {kProductKey, kUpdateServerSetting,
         QStringLiteral("http://127.0.0.1:%1").arg(kDemoUpdatePort)},
        {kProductKey, kUpdatePublicKeySetting, publicKey},
    };
    // Stops at the first failed write; settings written before it stay.
    for (const Seed& seed : seeds)
        if (!writeSetting(seed.key, seed.name, seed.value))
            return fail(error, QString("Cannot write the setting \"%1\"").arg(seed.name));
    return true;
}

}  // namespace

// An existing file is refused so the scripts never run over a filled database.
bool createMainDatabase(const QString& path, bool withDemoRows, QString* error) {
    if (QFile::exists(path)) return fail(error, path + " already exists");
    sqlite3* db = nullptr;
    const int opened = sqlite3_open_v2(path.toUtf8().constData(), &db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // If the open fails, ok is false but db may still hold a handle, which the close below
    // releases. A failed build removes the partial file.
    bool ok = opened == SQLITE_OK || fail(error, "Cannot create " + path);
    ok = ok && runScript(db, ":/main-database.sql", error);
    ok = ok && (!withDemoRows || runScript(db, ":/demo-rows.sql", error));
    sqlite3_close(db);
    if (!ok) QFile::remove(path);
    return ok;
}

bool createDemoInstallation(const QString& folder, const QString& programsFolder, QString* error) {
    // An absolute root keeps the paths written into the registry and nginx.conf independent of the
    // working directory.
    const QString root = QDir(folder).absolutePath();
    const QString installation = root + "/Tovira";
    const QString platform = root + "/platform";
    // Only the Tovira and platform folders are checked; existing web folders are written over.
    if (QFileInfo::exists(installation) || QFileInfo::exists(platform))
        return fail(error, root + " already holds an installation");
    for (const QString& sub :
         {installation + "/Database", installation + "/Company Letterhead", installation + "/Setup",
          installation + "/Help", platform + "/Windows/System32"})
        if (!QDir().mkpath(sub)) return fail(error, "Cannot create " + sub);

    // Set before the steps run, so the rest of this process, and minisign, which inherits the
    // environment, see the new platform folder.
    qputenv("TOVIRA_PLATFORM_ROOT", platform.toLocal8Bit());
    QString publicKey;
    // The chain stops at the first failure. publishUpdate fills publicKey before seedRegistry
    // reads it.
    return copyPrograms(programsFolder, installation, platform + "/Windows", error) &&
           copyHelpPages(installation + "/Help", error) &&
           createMainDatabase(installation + "/Database/Tovira.mdb", true, error) &&
           publishUpdate(root, &publicKey, error) && seedRegistry(installation, publicKey, error);
}
