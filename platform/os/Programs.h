#pragma once

#include <QString>

// Starts the program at path as a separate process, with no arguments, without waiting for it.
// Returns whether it started.
bool startProgram(const QString& path);

// Opens a file with parameters as the shell does: a bare program name is looked up in the Windows
// folder, then beside the running program. Returns whether it started.
bool shellExecute(const QString& file, const QString& parameters);
