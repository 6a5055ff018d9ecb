/*
 * Helpers for benchmarks over whole database files. They build a large SQLite test file in one
 * batch of SQL, run outside commands to their end, and flush writes to disk between timed steps.
 * They also turn lists of run times in milliseconds into best and median figures and ratios.
 */
#include "bench/FileBench.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>

#include <QFile>
#include <QProcess>
#include <QTextStream>

bool createDatabase(const QString& file, qint64 bytes, int deletedEvery) {
    QString sql = QStringLiteral(
                      "PRAGMA page_size=4096; PRAGMA journal_mode=OFF; "
                      "PRAGMA synchronous=OFF; CREATE TABLE t(payload BLOB); "
                      "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c "
                      "WHERE x < %1) INSERT INTO t SELECT randomblob(1000) FROM c;")
                      .arg(bytes / 4096 * 4);
    if (deletedEvery > 0)
        sql += QStringLiteral("DELETE FROM t WHERE rowid % %1 = 0;").arg(deletedEvery);
    sqlite3* db = nullptr;
    const bool made =
        sqlite3_open(QFile::encodeName(file).constData(), &db) == SQLITE_OK &&
        sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    // Runs even when the open failed, since sqlite3_open can hand back a handle that still has to
    // be closed.
    sqlite3_close(db);
    return made;
}

bool run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

void settle() { ::sync(); }

// times must not be empty, since min_element on an empty list returns end.
qint64 best(const QList<qint64>& times) { return *std::min_element(times.begin(), times.end()); }

QString figures(qint64 bytes, const QList<qint64>& times) {
    const auto mibPerSecond = [bytes](qint64 milliseconds) {
        // Example: 1024 MiB in 2000 ms gives 1024 / 2 = 512 MiB/s.
        return QString::number(double(bytes) / (1024.0 * 1024.0) / (double(milliseconds) / 1000.0),
                               'f', 0);
    };
    return QStringLiteral("best %1 ms (%2 MiB/s), median %3 ms (%4 MiB/s)")
        .arg(best(times))
        .arg(mibPerSecond(best(times)))
        .arg(median(times))
        .arg(mibPerSecond(median(times)));
}

QString ratio(qint64 numerator, qint64 denominator) {
    return QString::number(double(numerator) / double(denominator), 'f', 2);
}

QString ratioLine(const QString& name, const QList<qint64>& times, const QString& reference,
                  const QList<qint64>& referenceTimes) {
    return QStringLiteral("%1 / %2: best %3, median %4")
        .arg(name, reference, ratio(best(times), best(referenceTimes)),
             ratio(median(times), median(referenceTimes)));
}
