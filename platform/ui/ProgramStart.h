#pragma once

#include <QString>

class Messages;

// Starts the program as startProgram does; tells the user, naming the path, when it cannot.
bool startProgramOrTell(Messages& messages, const QString& path);
