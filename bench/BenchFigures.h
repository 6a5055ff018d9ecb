#pragma once

#include <algorithm>
#include <functional>

#include <QList>
#include <QString>
#include <QtGlobal>

// What every benchmark prints its figures with.

void print(const QString& line);
// The first three figures of /proc/loadavg: timings swing with other work on the machine.
QString loadAverage();
// How long action takes, in milliseconds.
double milliseconds(const std::function<void()>& action);
// For benchmarks of windows: draws offscreen where no display is given, and keeps that platform's
// notes on what it cannot do out of the figures. Call before the application is made.
void prepareWindowBenchmark();

template <class T>
T median(QList<T> values) {
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}
