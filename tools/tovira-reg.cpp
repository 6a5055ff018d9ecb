// Imports registry files into the registry store and exports the store as a registry file.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include "common/CommandLine.h"
#include "platform/os/Paths.h"
#include "tools/RegistryFile.h"

namespace {

constexpr int kFailed = 1;
constexpr int kUsage = 2;

int failWith(const QString& message) {
    QTextStream(stderr) << "tovira-reg: " << message << Qt::endl;
    return kFailed;
}

std::unique_ptr<RegistryStore> openStore(QString* error) {
    return RegistryStore::open(registryStorePath(), error);
}

int importFile(const QString& fileName) {
    QString error;
    const auto store = openStore(&error);
    if (!store || !importRegistryFile(*store, fileName, &error)) return failWith(error);
    return 0;
}

int exportKey(const QString& fullKeyName) {
    QString error;
    const auto path = keyPathBelowRoot(fullKeyName, &error);
    if (!path) return failWith(error);
    const auto store = openStore(&error);
    if (!store) return failWith(error);
    const auto text = exportRegistry(*store, *path, &error);
    if (!text) return failWith(error);
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly) || out.write(*text) != text->size() || !out.flush())
        return failWith(
            QStringLiteral("cannot write the standard output: %1").arg(out.errorString()));
    return 0;
}

int usage() {
    QTextStream(stderr) << "usage: tovira-reg import FILE\n"
                           "       tovira-reg export [KEY]   (KEY like "
                           "HKEY_LOCAL_MACHINE\\Software\\Brellin\\Tovira; the whole store when "
                           "omitted)\n";
    return kUsage;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Imports registry files into the registry store and exports the store as a registry file.");
    parser.addPositionalArgument("import FILE", "Applies the registry file FILE to the store.",
                                 "import FILE |");
    parser.addPositionalArgument("export [KEY]",
                                 "Writes KEY (the whole store when omitted) as a registry file to "
                                 "the standard output.");
    const QStringList arguments = processCommandLine(parser);
    const QString command = arguments.value(0);
    if (command == QLatin1String("import") && arguments.size() == 2)
        return importFile(arguments[1]);
    if (command == QLatin1String("export") && arguments.size() <= 2)
        return exportKey(arguments.size() == 2 ? arguments[1]
                                               : QStringLiteral("HKEY_LOCAL_MACHINE"));
    return usage();
}
