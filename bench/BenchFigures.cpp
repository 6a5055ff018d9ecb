/*
 * Shared helpers the benchmarks print and time with: lines to standard output, the machine's load
 * average, the wall-clock milliseconds of a callable, and a message filter for window benchmarks
 * run offscreen.
 */
#include "bench/BenchFigures.h"

#include <cstdio>

#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

void print(const QString& line) { QTextStream(stdout) << line << Qt::endl; }

QString loadAverage() {
    QFile file("/proc/loadavg");
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("unknown");
    // The first line of the file starts with the 1, 5 and 15 minute averages separated by spaces,
    // and section keeps fields 0 to 2.
    return QString::fromLatin1(file.readLine()).section(' ', 0, 2);
}

double milliseconds(const std::function<void()>& action) {
    QElapsedTimer clock;
    clock.start();
    action();
    return double(clock.nsecsElapsed()) / 1e6;
}

namespace {

void dropPlatformNotes(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (!text.startsWith("This plugin does not support"))
        fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

}  // namespace

void prepareWindowBenchmark() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(dropPlatformNotes);
}
