#include "tools/FirstStart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include "common/SettingsKeys.h"
#include "platform/os/Paths.h"
#include "tools/RegistryFile.h"

namespace {

// The programs a user's installation links to; the main program is not part of the package.
constexpr const char* kLinkedPrograms[] = {"Oskaro.exe", "Updater.exe", "Velkin.exe"};
constexpr const char* kStoreFileEndings[] = {"", "-wal", "-shm", "-journal"};

bool fail(QString* error, const QString& reason) {
    if (error) *error = reason;
    return false;
}

// A link at path to target, unless something is there already (a dangling link counts), or
// another first start has just made it.
bool linkUnlessPresent(const QString& target, const QString& path, QString* error) {
    const auto present = [&path] {
        const QFileInfo entry(path);
        return entry.exists() || entry.isSymLink();
    };
    if (present() || QFile::link(target, path) || present()) return true;
    return fail(error, "Cannot link " + path + " to " + target);
}

bool makeInstallationFolder(const PackageLayout& package, const QString& folder, QString* error) {
    // Compaction writes its temporary file into the Database folder, whatever the database path.
    for (const QString& sub :
         {folder + "/Company Letterhead", folder + "/Setup", folder + "/Database"})
        if (!QDir().mkpath(sub)) return fail(error, "Cannot create " + sub);
    for (const char* program : kLinkedPrograms)
        if (!linkUnlessPresent(package.programsFolder + "/" + program, folder + "/" + program,
                               error))
            return false;
    return true;
}

std::optional<QList<RegistryChange>> registryFileChanges(const QString& fileName, QString* error) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(error, QStringLiteral("Cannot read %1: %2").arg(fileName, file.errorString()));
        return std::nullopt;
    }
    return parseRegistryFile(file.readAll(), fileName, error);
}

RegistryChange productSetting(const QString& name, const QString& text) {
    return {RegistryChange::Kind::SetValue, kProductKey, name, RegistryType::String,
            text.toLocal8Bit()};
}

// The defaults, the company's values over them, and the values of this installation last.
std::optional<QList<RegistryChange>> seedChanges(const PackageLayout& package,
                                                 const QString& folder, QString* error) {
    auto changes = registryFileChanges(package.defaultsFile, error);
    if (!changes) return std::nullopt;
    if (QFileInfo::exists(package.companyFile)) {
        const auto company = registryFileChanges(package.companyFile, error);
        if (!company) return std::nullopt;
        changes->append(*company);
    }
    changes->append(productSetting("Application Path", folder + "/"));
    changes->append(productSetting("Help Path", package.helpFolder + "/"));
    changes->append(productSetting("Version Number", package.version));
    return changes;
}

void removeStoreFiles(const QString& store) {
    for (const char* ending : kStoreFileEndings) QFile::remove(store + ending);
}

// The store is filled beside its place and then moved there, so no program ever sees it half
// seeded and a store made meanwhile by another first start stays as it is.
bool seedStore(const QList<RegistryChange>& changes, QString* error) {
    const QString store = registryStorePath();
    const QString seeding = store + ".first-start-" + QUuid::createUuid().toString(QUuid::Id128);
    QString reason;
    auto opened = RegistryStore::open(seeding, &reason);
    const bool filled = opened && applyRegistryChanges(*opened, changes, &reason);
    opened.reset();  // closing folds the write-ahead log into the file before it moves
    if (filled && QFile::rename(seeding, store)) return true;
    removeStoreFiles(seeding);
    if (filled && QFileInfo::exists(store)) return true;
    return fail(error, "Cannot seed the registry store " + store + ": " +
                           (filled ? QStringLiteral("it cannot be moved into place") : reason));
}

}  // namespace

QString userInstallationFolder() { return platformRoot() + "/Tovira"; }

bool prepareFirstStart(const PackageLayout& package, QString* error) {
    if (QFileInfo::exists(registryStorePath())) return true;
    const QString folder = userInstallationFolder();
    if (!makeInstallationFolder(package, folder, error)) return false;
    const auto changes = seedChanges(package, folder, error);
    return changes && seedStore(*changes, error);
}
