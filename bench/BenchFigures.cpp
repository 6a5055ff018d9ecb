#include "bench/BenchFigures.h"

#include <cstdio>

#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

void print(const QString& line) { QTextStream(stdout) << line << Qt::endl; }

QString loadAverage() {
    QFile file("/proc/loadavg");
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("unknown");
    return QString::fromLatin1(file.readLine()).section(' ', 0, 2);
}

double milliseconds(const std::function<void()>& action) {
    QElapsedTimer clock;
    clock.start();
    action();
    return double(clock.nsecsElapsed()) / 1e6;
}

void dropRaiseWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (!text.contains("does not support raise()"))
        fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}
