// Times the database setup's operations on a 1 GiB database against commands that do the same
// without its safeguards, in one run on the same files:
//   backup      safe copy of the database to a new backup file     against  cp to a new file
//   restore     safe copy of the backup over the existing database  against  cp over it
//   compaction  compaction of the database in place                 against  sqlite3's VACUUM INTO
// Every tenth row of the database is deleted, so compaction has free pages to drop; before each
// compaction, and each VACUUM INTO, the database is put back as it was (untimed), so both start
// from the same file in the page cache with nothing left to write back. The sides alternate in
// order from round to round. Timings swing with other work on the machine, so the load average
// is shown before and after.
//
// Usage: bench_databasesetup [folder]
// The files are made in a temporary folder inside folder (default: the system's temporary
// folder) and removed afterwards.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

#include "bench/FileBench.h"
#include "platform/data/Compaction.h"
#include "platform/data/SafeCopy.h"

namespace {

constexpr qint64 kDatabaseBytes = qint64(1) << 30;
constexpr int kCopyRounds = 7;
constexpr int kCompactionRounds = 3;

// Times one step after the files are settled; -1 when the step failed.
qint64 timed(const char* name, const std::function<bool()>& step) {
    settle();
    QElapsedTimer clock;
    clock.start();
    const bool done = step();
    const qint64 elapsed = clock.elapsed();
    print(QStringLiteral("  %1 %2 ms").arg(QLatin1String(name)).arg(elapsed));
    return done ? elapsed : -1;
}

bool succeeded(const DatabaseFileResult& result) {
    if (!result.ok) print(result.error);
    return result.ok;
}

struct Files {
    QString database;
    QString pristine;  // the database as it was made, to put it back
    QString backup;
    QString temporary;
    QString vacuumed;
};

// One side of a comparison: its name and its runs.
struct Side {
    const char* name;
    std::function<bool()> step;
    std::function<void()> prepare;
    QList<qint64> times;
};

// Runs both sides once a round, alternating which goes first.
bool compare(Side& side, Side& reference, int rounds) {
    for (int round = 0; round < rounds; ++round) {
        print(QStringLiteral("Round %1").arg(round + 1));
        Side* order[] = {&side, &reference};
        if (round % 2 == 1) std::swap(order[0], order[1]);
        for (Side* each : order) {
            if (each->prepare) each->prepare();
            const qint64 elapsed = timed(each->name, each->step);
            if (elapsed < 0) return false;
            each->times.append(elapsed);
        }
    }
    return true;
}

void report(qint64 bytes, const Side& side, const Side& reference) {
    print(QStringLiteral("  %1 %2")
              .arg(QLatin1String(side.name), -22)
              .arg(figures(bytes, side.times)));
    print(QStringLiteral("  %1 %2")
              .arg(QLatin1String(reference.name), -22)
              .arg(figures(bytes, reference.times)));
    print("  " + ratioLine(side.name, side.times, reference.name, reference.times));
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QString folder = app.arguments().value(1);
    QTemporaryDir work(folder.isEmpty() ? QString() : folder + "/bench_databasesetup-XXXXXX");
    if (!work.isValid()) return 1;
    const Files files{work.filePath("Tovira.mdb"), work.filePath("pristine.mdb"),
                      work.filePath("Backup.mdb"), work.filePath("temp.mdb"),
                      work.filePath("vacuumed.mdb")};
    print("Making a 1 GiB database in " + work.path());
    if (!createDatabase(files.pristine, kDatabaseBytes, 10)) return 1;
    const auto putBack = [&files] { run("/bin/cp", {files.pristine, files.database}); };
    putBack();
    const qint64 bytes = QFileInfo(files.database).size();
    print(QStringLiteral("Database %1 MiB").arg(bytes / (1024 * 1024)));
    print("Load average before: " + loadAverage());

    Side backup{"backup",
                [&] { return succeeded(copyDatabaseFile(files.database, files.backup)); },
                [&] { QFile::remove(files.backup); },
                {}};
    Side cpNew{"cp to a new file",
               [&] {
                   return run("/bin/cp", {files.database, files.backup});
               },
               [&] { QFile::remove(files.backup); },
               {}};
    print("Backup");
    if (!compare(backup, cpNew, kCopyRounds)) return 1;

    Side restore{"restore",
                 [&] { return succeeded(copyDatabaseFile(files.backup, files.database)); },
                 {},
                 {}};
    Side cpOver{"cp over the database",
                [&] {
                    return run("/bin/cp", {files.backup, files.database});
                },
                {},
                {}};
    print("Restore");
    if (!compare(restore, cpOver, kCopyRounds)) return 1;

    Side compaction{"compaction",
                    [&] { return succeeded(compactDatabaseFile(files.database, files.temporary)); },
                    putBack,
                    {}};
    Side vacuumInto{
        "sqlite3 VACUUM INTO",
        [&] {
            return run("sqlite3", {files.database, "VACUUM INTO '" + files.vacuumed + "'"});
        },
        [&] {
            QFile::remove(files.vacuumed);
            putBack();
        },
        {}};
    print("Compaction");
    if (!compare(compaction, vacuumInto, kCompactionRounds)) return 1;
    print("Load average after: " + loadAverage());

    print("Figures:");
    report(bytes, backup, cpNew);
    report(bytes, restore, cpOver);
    report(bytes, compaction, vacuumInto);
    return 0;
}
