#pragma once

#include <QString>

#include "platform/data/DatabaseFile.h"

// Compacts the database file at database through the file at temporary, never touching the
// database itself: the engine writes a compacted copy into the temporary file (what a file left
// there by an interrupted compaction is removed for first), the copy is checked as a whole
// database (see copyDatabaseFile), put on disk, and renamed over the database, whose folder is
// then flushed so the rename lasts. The temporary file must lie on the database's file system.
//
// The database is locked against writers from the start to the rename, so no change another
// program commits can be lost; one that holds a write transaction, or a lock that a short wait
// does not clear, makes the compaction fail with inUse. A database in write-ahead-log mode is
// compacted into a rollback-journal database, and only while nothing else has it open.
//
// Any failure (full disk, unwritable folder, damaged database) leaves the database as it was and
// removes the temporary file; a kill at any moment leaves the database whole. Paths may use
// backslashes. Progress is reported from the compacting thread.
DatabaseFileResult compactDatabaseFile(const QString& database, const QString& temporary,
                                       const ProgressReport& progress = {});
