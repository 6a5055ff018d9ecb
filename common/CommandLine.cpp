/*
 * Gives each program the same command line: processCommandLine adds --help and --version to the
 * caller's parser, answers them and returns the positional arguments; refuseCommandLine reports a
 * problem on the error output and exits with kCommandLineRefused; processProgramCommandLine joins
 * the two for a program that takes no arguments.
 */
#include "common/CommandLine.h"

#include <cstdlib>

#include <QCoreApplication>
#include <QTextStream>

#include "common/Version.h"

QStringList processCommandLine(QCommandLineParser& parser) {
    // Set before parsing, so --version reports it.
    QCoreApplication::setApplicationVersion(suiteVersion());
    parser.addHelpOption();
    parser.addVersionOption();
    // parse rather than process, so an unknown option ends through refuseCommandLine with status
    // 2.
    if (!parser.parse(QCoreApplication::arguments())) refuseCommandLine(parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) parser.showHelp(EXIT_SUCCESS);
    if (parser.isSet(QStringLiteral("version"))) parser.showVersion();
    return parser.positionalArguments();
}

void refuseCommandLine(const QString& reason) {
    // The last part of the program path, e.g. "/opt/bin/tool" gives "tool".
    const QString program = QCoreApplication::arguments().value(0).section(QLatin1Char('/'), -1);
    QTextStream(stderr) << program << ": " << reason << "\n"
                        << "Try '" << program << " --help' for more information.\n";
    std::exit(kCommandLineRefused);
}

void processProgramCommandLine(const QString& name, const QString& description) {
    QCoreApplication::setApplicationName(name);
    QCommandLineParser parser;
    parser.setApplicationDescription(description);
    const QStringList arguments = processCommandLine(parser);
    if (!arguments.isEmpty())
        refuseCommandLine(QStringLiteral("Unexpected argument '%1': %2 takes none.")
                              .arg(arguments.first(), name));
}
