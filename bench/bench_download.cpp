// Times the Updater's download against curl on the same file from the same loopback web server.
//
// Usage: bench_download [megabytes]
// A file of 200 MB (or the size given) is made in a temporary folder and served by nginx on
// 127.0.0.1; each round downloads it once with curl and once through the Updater's download
// (transfer in pieces of 1024 bytes, temporary file, BLAKE2b hash), both into the same folder.
// The Updater's file is dropped, not kept, so neither side pays for a sync to disk.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <algorithm>

#include "bench/BenchFigures.h"
#include "updater/SetupDownload.h"
#include "updater/SetupHash.h"

namespace {

// An odd count, so the sorted list's middle index is one real run.
constexpr int kRounds = 3;

bool makeFile(const QString& path, qint64 bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    QByteArray block(1 << 20, '\0');
    // Each byte is the top bits of its index times a fixed constant, so the content varies. The
    // same 1 MiB block is written again for every megabyte.
    for (int i = 0; i < block.size(); ++i) block[i] = char((i * 2654435761u) >> 24);
    for (qint64 written = 0; written < bytes; written += block.size())
        if (file.write(block.left(qMin<qint64>(block.size(), bytes - written))) < 0) return false;
    return file.flush();
}

// The system picks an unused loopback port. The listener closes when probe goes out of scope,
// which leaves the port free for nginx to bind.
int freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

bool writeConfiguration(const QString& folder, int port) {
    QFile file(folder + "/nginx.conf");
    if (!file.open(QIODevice::WriteOnly)) return false;
    QTextStream out(&file);
    // nginx runs in the foreground with one worker, and its pid file and every temporary path stay
    // inside the test folder.
    out << "daemon off;\nworker_processes 1;\npid \"" << folder << "/nginx.pid\";\n"
        << "error_log stderr;\nevents { worker_connections 64; }\nhttp {\n"
        << "    access_log off;\n    sendfile on;\n    default_type application/octet-stream;\n";
    for (const char* kind : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"})
        out << "    " << kind << "_temp_path \"" << folder << "/" << kind << "\";\n";
    out << "    server { listen 127.0.0.1:" << port << "; root \"" << folder << "/web\"; }\n}\n";
    return true;
}

// Up to 50 tries, each a connect of at most 100 ms and a 100 ms pause, so nginx gets about 10 s to
// start listening.
bool waitForServer(int port) {
    for (int attempt = 0; attempt < 50; ++attempt) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, quint16(port));
        if (socket.waitForConnected(100)) return true;
        QThread::msleep(100);
    }
    return false;
}

double curlSeconds(const QString& url, const QString& target) {
    // Removed first, so curl writes a new file instead of overwriting the last round's file.
    QFile::remove(target);
    QElapsedTimer timer;
    timer.start();
    QProcess curl;
    curl.start("curl", {"-s", "-f", "-o", target, url});
    // -f makes curl exit with a nonzero code on an HTTP error, so a missing file counts as a
    // failure (-1) and not as a fast download.
    if (!curl.waitForFinished(-1) || curl.exitCode() != 0) return -1;
    return double(timer.nsecsElapsed()) / 1e9;
}

double updaterSeconds(const QString& url, const QString& target, qint64 bytes) {
    QElapsedTimer timer;
    timer.start();
    SetupDownload download(target, std::chrono::seconds(30));
    qint64 received = 0;
    // The progress callback keeps only the latest byte count, and that count must equal the file
    // size for the run to count.
    const bool done =
        download.run(QUrl(url), [&](qint64 got, std::optional<qint64>) { received = got; });
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (!done || received != bytes) {
        print("Updater download failed: " + download.failure());
        return -1;
    }
    return seconds;
}

// The time the hash the signature is checked against takes on its own.
double hashSeconds(const QString& file) {
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly)) return -1;
    // The file is read before the timer starts, so only the hashing in 1024-byte pieces is timed.
    const QByteArray bytes = input.readAll();
    QElapsedTimer timer;
    timer.start();
    SetupHash hash;
    for (qsizetype at = 0; at < bytes.size(); at += 1024)
        hash.add(QByteArrayView(bytes).sliced(at, qMin<qsizetype>(1024, bytes.size() - at)));
    hash.finish();
    return double(timer.nsecsElapsed()) / 1e9;
}

QString figures(QList<double> seconds, double megabytes) {
    std::sort(seconds.begin(), seconds.end());
    // With 3 sorted rounds, index 1 is the middle one. MB/s divides the megabytes given by that
    // median.
    const double median = seconds[seconds.size() / 2];
    return QStringLiteral("median %1 s (%2 MB/s), best %3 s")
        .arg(median, 0, 'f', 3)
        .arg(megabytes / median, 0, 'f', 0)
        .arg(seconds.first(), 0, 'f', 3);
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 200;
    // The shift by 20 turns megabytes into bytes, so 200 gives 209,715,200. An argument that is
    // not a number parses as 0.
    const qint64 bytes = megabytes << 20;
    QTemporaryDir folder;
    // nginx's workers run as another user when it is started as root.
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                             QFile::ReadOther | QFile::ExeOther);
    const int port = freePort();
    if (!folder.isValid() || !QDir().mkpath(folder.filePath("web")) ||
        !makeFile(folder.filePath("web/setup.bin"), bytes) ||
        !writeConfiguration(folder.path(), port)) {
        print("Cannot prepare the web folder");
        return 1;
    }
    QProcess nginx;
    nginx.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // -p makes the temporary folder nginx's prefix, so the relative nginx.conf resolves there. -e
    // sends nginx's early errors to stderr, which the forwarded channel passes on.
    nginx.start("nginx", {"-e", "stderr", "-p", folder.path(), "-c", "nginx.conf"});
    if (!nginx.waitForStarted() || !waitForServer(port)) {
        print("Cannot start nginx");
        return 1;
    }

    const QString url = QStringLiteral("http://127.0.0.1:%1/setup.bin").arg(port);
    QList<double> curl;
    QList<double> updater;
    // Each round runs curl and then the Updater back to back, so both run under similar load on
    // the machine.
    for (int round = 0; round < kRounds; ++round) {
        curl.append(curlSeconds(url, folder.filePath("curl.bin")));
        updater.append(updaterSeconds(url, folder.filePath("updater.bin"), bytes));
    }
    nginx.terminate();
    nginx.waitForFinished();
    if (curl.contains(-1) || updater.contains(-1)) return 1;

    print(QStringLiteral("%1 MB from nginx on 127.0.0.1, %2 rounds").arg(megabytes).arg(kRounds));
    print("curl:    " + figures(curl, double(megabytes)));
    print("Updater: " + figures(updater, double(megabytes)));
    // figures sorted its own copies, so these lists are sorted here before index kRounds / 2 can
    // pick each median for the ratio.
    std::sort(curl.begin(), curl.end());
    std::sort(updater.begin(), updater.end());
    print(QStringLiteral("Updater / curl (medians): %1x")
              .arg(updater[kRounds / 2] / curl[kRounds / 2], 0, 'f', 2));
    print(
        QStringLiteral("the BLAKE2b hash for the signature alone (it overlaps the transfer): %1 s")
            .arg(hashSeconds(folder.filePath("web/setup.bin")), 0, 'f', 3));
    return 0;
}
