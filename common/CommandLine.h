#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

// The command line every program and tool of the suite keeps: --help and --version are answered
// on the standard output, anything it does not take is refused on the error output with exit
// status 2.

inline constexpr int kCommandLineRefused = 2;

// Adds --help and --version to parser, parses the process's arguments and returns the positional
// ones. Ends the process after answering --help or --version, and after refusing an unknown
// option.
QStringList processCommandLine(QCommandLineParser& parser);

// Tells what is wrong with the command line, with a pointer to --help, and ends the process with
// status 2.
[[noreturn]] void refuseCommandLine(const QString& reason);

// For a program that takes no arguments: names it (its window class too), describes it for
// --help and processes its command line, refusing any argument.
void processProgramCommandLine(const QString& name, const QString& description);
