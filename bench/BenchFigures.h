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
// Keeps the offscreen platform's note that it cannot raise windows out of the figures.
void dropRaiseWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text);

template <class T>
T median(QList<T> values) {
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}
