#pragma once

#include <functional>

#include <QString>

class Connection;
class OskaroProgram;

// Runs one handler's work on a connection of its own to the main database the settings name,
// closed again when the work ends. A failure to open the file or of any statement is told to the
// user with the database path and the reason, headed by failureText ("The entry could not be
// added to the main database."); false is returned then, and the window goes on.
bool withMainDatabase(OskaroProgram& program, const QString& failureText,
                      const std::function<void(const Connection&)>& work);
