#include "tools/DemoInstallation.h"

#include <sqlite3.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include "common/SettingsKeys.h"

namespace {

bool fail(QString* error, const QString& reason) {
    if (error) *error = reason;
    return false;
}

QByteArray resourceText(const QString& name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool runScript(sqlite3* db, const QString& resource, QString* error) {
    const QByteArray script = resourceText(resource);
    char* message = nullptr;
    if (sqlite3_exec(db, script.constData(), nullptr, nullptr, &message) == SQLITE_OK) return true;
    const QString reason = QString::fromUtf8(message);
    sqlite3_free(message);
    return fail(error, resource + ": " + reason);
}

bool copyFile(const QString& from, const QString& to, QString* error) {
    QFile::remove(to);
    if (QFile::copy(from, to)) return true;
    return fail(error, "Cannot copy " + from + " to " + to);
}

bool copyPrograms(const QString& programsFolder, const QString& installation,
                  const QString& windowsFolder, QString* error) {
    for (const char* program : {"Oskaro.exe", "Updater.exe", "Velkin.exe", "Tovira.exe"})
        if (!copyFile(programsFolder + "/" + program, installation + "/" + program, error))
            return false;
    return copyFile(programsFolder + "/hh.exe", windowsFolder + "/hh.exe", error);
}

bool copyHelpPages(const QString& helpFolder, QString* error) {
    const QString helpFile = helpFolder + "/Tovira-Help.chm";
    QDir().mkpath(helpFile);
    QDirIterator pages(":/help/Tovira-Help.chm");
    while (pages.hasNext()) {
        const QString page = pages.next();
        if (!copyFile(page, helpFile + "/" + pages.fileName(), error)) return false;
        QFile::setPermissions(
            helpFile + "/" + pages.fileName(),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    return true;
}

struct Seed {
    const char* key;
    const char* name;
    QString value;
};

bool seedRegistry(const QString& installation, QString* error) {
    const QString app = installation + "/";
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
    };
    for (const Seed& seed : seeds)
        if (!writeSetting(seed.key, seed.name, seed.value))
            return fail(error, QString("Cannot write the setting \"%1\"").arg(seed.name));
    return true;
}

}  // namespace

bool createMainDatabase(const QString& path, bool withDemoRows, QString* error) {
    if (QFile::exists(path)) return fail(error, path + " already exists");
    sqlite3* db = nullptr;
    const int opened = sqlite3_open_v2(path.toUtf8().constData(), &db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    bool ok = opened == SQLITE_OK || fail(error, "Cannot create " + path);
    ok = ok && runScript(db, ":/main-database.sql", error);
    ok = ok && (!withDemoRows || runScript(db, ":/demo-rows.sql", error));
    sqlite3_close(db);
    if (!ok) QFile::remove(path);
    return ok;
}

bool createDemoInstallation(const QString& folder, const QString& programsFolder, QString* error) {
    const QString root = QDir(folder).absolutePath();
    const QString installation = root + "/Tovira";
    const QString platform = root + "/platform";
    if (QFileInfo::exists(installation) || QFileInfo::exists(platform))
        return fail(error, root + " already holds an installation");
    for (const QString& sub :
         {installation + "/Database", installation + "/Company Letterhead", installation + "/Setup",
          installation + "/Help", platform + "/Windows/System32"})
        if (!QDir().mkpath(sub)) return fail(error, "Cannot create " + sub);

    qputenv("TOVIRA_PLATFORM_ROOT", platform.toLocal8Bit());
    return copyPrograms(programsFolder, installation, platform + "/Windows", error) &&
           copyHelpPages(installation + "/Help", error) &&
           createMainDatabase(installation + "/Database/Tovira.mdb", true, error) &&
           seedRegistry(installation, error);
}
