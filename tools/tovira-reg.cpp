// Imports registry files into the registry store and exports the store as a registry file.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include "common/CommandLine.h"
#include "platform/os/Paths.h"
#include "tools/RegistryFile.h"

namespace {

// Exit codes: 1 when an import or export fails, 2 when the command line is wrong.
constexpr int kFailed = 1;
constexpr int kUsage = 2;

// Always returns kFailed, so callers can return its result directly.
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
    // A failure to open and a failure to import share the one error string.
    if (!store || !importRegistryFile(*store, fileName, &error)) return failWith(error);
    return 0;
}

int exportKey(const QString& fullKeyName, bool utf16) {
    QString error;
    // The key name is checked before the store is opened, so a malformed name fails without
    // touching the store.
    const auto path = keyPathBelowRoot(fullKeyName, &error);
    if (!path) return failWith(error);
    const auto store = openStore(&error);
    if (!store) return failWith(error);
    auto text = exportRegistry(*store, *path, &error);
    if (!text) return failWith(error);
    if (utf16) text = inRegistryEditorForm(*text);
    QFile out;
    // stdout is wrapped in a QFile so that the raw bytes, UTF-16 included, are written unchanged,
    // and a short write or a failed flush is reported.
    if (!out.open(stdout, QIODevice::WriteOnly) || out.write(*text) != text->size() || !out.flush())
        return failWith(
            QStringLiteral("cannot write the standard output: %1").arg(out.errorString()));
    return 0;
}

int usage() {
    QTextStream(stderr) << "usage: tovira-reg import FILE   (UTF-8, or UTF-16 as the registry "
                           "editor writes it)\n"
                           "       tovira-reg export [--utf16] [KEY]   (KEY like "
                           "HKEY_LOCAL_MACHINE\\Software\\Brellin\\Tovira; the whole store when "
                           "omitted; UTF-8 unless --utf16 asks for the registry editor's form)\n";
    return kUsage;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Imports registry files into the registry store and exports the store as a registry file.");
    parser.addPositionalArgument("import FILE",
                                 "Applies the registry file FILE (UTF-8, or UTF-16 as the registry "
                                 "editor writes it) to the store.",
                                 "import FILE |");
    parser.addPositionalArgument("export [KEY]",
                                 "Writes KEY (the whole store when omitted) as a registry file to "
                                 "the standard output.");
    const QCommandLineOption utf16Option(
        "utf16", "With export: writes the registry editor's form (UTF-16 with a byte order mark).");
    parser.addOption(utf16Option);
    const QStringList arguments = processCommandLine(parser);
    const bool utf16 = parser.isSet(utf16Option);
    const QString command = arguments.value(0);
    // --utf16 together with import is refused: the command is not export, so it falls to usage.
    if (command == QLatin1String("import") && arguments.size() == 2 && !utf16)
        return importFile(arguments[1]);
    if (command != QLatin1String("export") || arguments.size() > 2) return usage();
    // With no KEY the root name is used, which keyPathBelowRoot turns into the empty path, the
    // whole store.
    return exportKey(arguments.value(1, QStringLiteral("HKEY_LOCAL_MACHINE")), utf16);
}
