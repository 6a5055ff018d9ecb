// Times the safe database copy against cp of the same file.
//
// Usage: bench_safecopy [database]
// Without a database, a 1 GiB one is made in a temporary folder and removed afterwards. The
// copies go to a temporary folder beside the database, so both run on the same disk. Timings
// swing with other work on the machine, so the load average is shown before and after.
#include <sqlite3.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

#include "platform/data/SafeCopy.h"

namespace {

constexpr qint64 kDatabaseBytes = qint64(1) << 30;
constexpr int kRounds = 5;

void print(const QString& line) { QTextStream(stdout) << line << Qt::endl; }

bool createDatabase(const QString& file) {
    // Four rows of a kilobyte fill one page of 4096 bytes.
    const QByteArray sql = QStringLiteral(
                               "PRAGMA page_size=4096; PRAGMA journal_mode=OFF; "
                               "PRAGMA synchronous=OFF; CREATE TABLE t(payload BLOB); "
                               "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c "
                               "WHERE x < %1) INSERT INTO t SELECT randomblob(1000) FROM c;")
                               .arg(kDatabaseBytes / 4096 * 4)
                               .toUtf8();
    sqlite3* db = nullptr;
    const bool made = sqlite3_open(QFile::encodeName(file).constData(), &db) == SQLITE_OK &&
                      sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return made;
}

QString loadAverage() {
    QFile file("/proc/loadavg");
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("unknown");
    return QString::fromLatin1(file.readLine()).section(' ', 0, 2);
}

bool run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// Every run starts alike: the source in the page cache, no target, nothing left to write back.
void prepareRun(const QString& target) {
    QFile::remove(target);
    ::sync();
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

// How long a check query of the engine takes on the whole file: the safe copy's page check
// against the engine's quick check, which it stands in for.
qint64 timeCheck(const QString& file, const char* sql) {
    QElapsedTimer clock;
    clock.start();
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_exec(db, "PRAGMA mmap_size = 4294967296", nullptr, nullptr, nullptr);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return clock.elapsed();
}

qint64 best(const QList<qint64>& times) { return *std::min_element(times.begin(), times.end()); }

qint64 median(QList<qint64> times) {
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

QString figures(qint64 bytes, const QList<qint64>& times) {
    const auto mibPerSecond = [bytes](qint64 milliseconds) {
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
        if (!createDatabase(source)) return 1;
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
    print(QStringLiteral("Safe copy / cp: best %1, median %2")
              .arg(ratio(best(runs.safeCopy), best(runs.cp)),
                   ratio(median(runs.safeCopy), median(runs.cp))));
    print(QStringLiteral("Safe copy / (cp + sync): best %1, median %2")
              .arg(ratio(best(runs.safeCopy), best(runs.cpAndSync)),
                   ratio(median(runs.safeCopy), median(runs.cpAndSync))));
    print(
        QStringLiteral("Checks of the whole file alone: page check %1 ms, engine quick check %2 ms")
            .arg(timeCheck(source, "SELECT count(*) FROM dbstat WHERE pagetype = 'corrupted'"))
            .arg(timeCheck(source, "PRAGMA quick_check")));
    return 0;
}
