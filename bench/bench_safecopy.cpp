// Times the safe database copy against cp of the same file.
//
// Usage: bench_safecopy [database]
// Without a database, a 1 GiB one is made in a temporary folder and removed afterwards. The
// copies go to a temporary folder beside the database, so both run on the same disk. Timings
// swing with other work on the machine, so the load average is shown before and after.
#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "bench/FileBench.h"
#include "platform/data/SafeCopy.h"

namespace {

constexpr qint64 kDatabaseBytes = qint64(1) << 30;
constexpr int kRounds = 5;

// Every run starts alike: the source in the page cache, no target, nothing left to write back.
void prepareRun(const QString& target) {
    QFile::remove(target);
    settle();
}

struct Runs {
    QList<qint64> safeCopy;
    QList<qint64> cp;
    QList<qint64> cpAndSync;
};

bool timeSafeCopy(const QString& source, const QString& target, Runs* runs) {
    prepareRun(target);
    QElapsedTimer clock;
    clock.start();
    const DatabaseFileResult result = copyDatabaseFile(source, target);
    const qint64 elapsed = clock.elapsed();
    if (!result.ok) print(result.error);
    print(QStringLiteral("  safe copy %1 ms").arg(elapsed));
    runs->safeCopy.append(elapsed);
    return result.ok;
}

// cp leaves the copy in the page cache; its time with a sync of the file compares like with like.
bool timeCp(const QString& source, const QString& target, Runs* runs) {
    prepareRun(target);
    QElapsedTimer clock;
    clock.start();
    const bool copied = run("/bin/cp", {source, target});
    const qint64 copyTime = clock.elapsed();
    const bool synced = copied && run("/bin/sync", {target});
    const qint64 syncedTime = clock.elapsed();
    print(QStringLiteral("  cp %1 ms, cp + sync %2 ms").arg(copyTime).arg(syncedTime));
    runs->cp.append(copyTime);
    runs->cpAndSync.append(syncedTime);
    return synced;
}

// One more safe copy, untimed, compared byte for byte with its source.
bool copyMatchesSource(const QString& source, const QString& target) {
    prepareRun(target);
    const DatabaseFileResult result = copyDatabaseFile(source, target);
    if (!result.ok) print(result.error);
    return result.ok && run("/usr/bin/cmp", {"-s", source, target});
}

// How long the safe copy's check of a whole file takes, against the engine's quick check, which
// it stands in for; each on a connection of its own.
qint64 timeCopyCheck(const QString& file) {
    QElapsedTimer clock;
    clock.start();
    const databasefile::Cause cause = databasefile::checkWholeDatabase(file, "the database file");
    if (!cause.isEmpty()) print(cause.text);
    return clock.elapsed();
}

qint64 timeQuickCheck(const QString& file) {
    QElapsedTimer clock;
    clock.start();
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_exec(db, "PRAGMA mmap_size = 4294967296", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA quick_check", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return clock.elapsed();
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QString source = app.arguments().value(1);
    const QString folder = source.isEmpty() ? QString() : QFileInfo(source).absolutePath();
    QTemporaryDir work(folder.isEmpty() ? QString() : folder + "/bench_safecopy-XXXXXX");
    if (!work.isValid()) return 1;
    if (source.isEmpty()) {
        source = work.filePath("Tovira.mdb");
        print("Making a 1 GiB database in " + work.path());
        if (!createDatabase(source, kDatabaseBytes)) return 1;
    }
    const qint64 bytes = QFileInfo(source).size();
    const QString target = work.filePath("copy.mdb");
    print(QStringLiteral("Source %1 (%2 MiB)").arg(source).arg(bytes / (1024 * 1024)));
    print("Load average before: " + loadAverage());

    run("/bin/cp", {source, "/dev/null"});  // reads the source into the page cache
    Runs runs;
    for (int round = 0; round < kRounds; ++round) {
        print(QStringLiteral("Round %1").arg(round + 1));
        // Alternating the order gives neither side the warmer start.
        const bool copied =
            round % 2 == 0 ? timeCp(source, target, &runs) && timeSafeCopy(source, target, &runs)
                           : timeSafeCopy(source, target, &runs) && timeCp(source, target, &runs);
        if (!copied) return 1;
    }
    print("Load average after: " + loadAverage());
    const bool matches = copyMatchesSource(source, target);
    QFile::remove(target);
    if (!matches) {
        print("The safe copy differs from its source");
        return 1;
    }

    print(QStringLiteral("%1 runs each:").arg(kRounds));
    print("  safe copy  " + figures(bytes, runs.safeCopy));
    print("  cp         " + figures(bytes, runs.cp));
    print("  cp + sync  " + figures(bytes, runs.cpAndSync));
    print(ratioLine("Safe copy", runs.safeCopy, "cp", runs.cp));
    print(ratioLine("Safe copy", runs.safeCopy, "(cp + sync)", runs.cpAndSync));
    print(
        QStringLiteral("Checks of the whole file alone: page check %1 ms, engine quick check %2 ms")
            .arg(timeCopyCheck(source))
            .arg(timeQuickCheck(source)));
    return 0;
}
