#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "bench/BenchFigures.h"

// What the benchmarks of whole database files share: a large test database, commands run as a
// user would run them, and figures over several runs.

// Makes a database of about bytes in rows of a kilobyte (four to a page of 4096 bytes), then
// deletes every deletedEvery-th row when that is above zero, to leave free pages.
bool createDatabase(const QString& file, qint64 bytes, int deletedEvery = 0);
// Runs a program to its end; true when it ended normally with exit code 0.
bool run(const QString& program, const QStringList& arguments);
// Puts everything written so far on disk, so the next timed step starts with nothing pending.
void settle();

qint64 best(const QList<qint64>& times);
// "best … ms (… MiB/s), median … ms (… MiB/s)" for bytes handled in each run.
QString figures(qint64 bytes, const QList<qint64>& times);
QString ratio(qint64 numerator, qint64 denominator);
// "name / reference: best …, median …".
QString ratioLine(const QString& name, const QList<qint64>& times, const QString& reference,
                  const QList<qint64>& referenceTimes);
