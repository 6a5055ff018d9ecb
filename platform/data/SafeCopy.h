#pragma once

#include <QString>

#include "platform/data/DatabaseFile.h"

// Copies the database file at source over the file at target, replacing it whole or not at all.
//
// The source is opened through the database engine, read-only, so that the copy is a consistent
// database even while another program writes to it: a rollback-journal database is copied byte
// for byte under the engine's read lock (writers wait to commit until the copy is taken), a WAL
// database through the engine's online backup, made a rollback-journal database so that the copy
// is one file with nothing beside it. The copy goes to a temporary file beside the target, is
// written out to disk while it is being made and flushed at the end, and is then renamed over the
// target; on any failure the temporary file is removed and the target stays as it was. Locks that
// other connections in this process hold on the source are left alone.
//
// Only a whole database replaces the target: every page of every table and index in what is
// copied must read as a database page (checked on the copied snapshot while the copy is made and
// flushed), and the copy must open as a database holding at least one table, so that a zero-byte,
// truncated or damaged database file fails with its reason.
//
// A target that is itself a database is locked while it is replaced: a target in use by another
// program fails as the source does, and a transaction left unfinished in its journal or log is
// folded back first, so it can never be played into the new file. A target that is not a whole
// database is simply replaced. Paths may use backslashes. A missing source, a file that is not a
// database, a source locked for longer than a few seconds, an empty target path, a target in a
// missing or unwritable folder, and source and target being the same file all fail without
// touching anything. Failures because another program holds the source or the target say so in
// inUse. Progress is reported from the copying threads.
DatabaseFileResult copyDatabaseFile(const QString& source, const QString& target,
                                    const ProgressReport& progress = {});
