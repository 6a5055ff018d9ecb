/*
 * Derives the setup program's file name and path from the published version, and turns byte counts
 * into a percentage for the progress bar.
 */
#include "updater/SetupNames.h"

#include <cmath>

namespace {

bool isNameCharacter(QChar c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == '_';
}

}  // namespace

std::optional<QString> setupFileName(const QString& publishedVersion) {
    QString taken;
    // For "2.1.4" the positions 0, 2 and 4 give "214". For "7" the last position is 0, giving
    // "77". An empty version takes nothing and yields "Tovira--Setup.exe".
    for (const qsizetype position : {qsizetype(0), qsizetype(2), publishedVersion.size() - 1})
        if (position >= 0 && position < publishedVersion.size())
            taken += publishedVersion.at(position);
    for (const QChar c : taken)
        if (!isNameCharacter(c)) return std::nullopt;
    return "Tovira-" + taken + "-Setup.exe";
}

QString setupPath(const QString& applicationPath, const QString& fileName) {
    return applicationPath + "/Setup/" + fileName;
}

std::optional<int> progressPercent(qint64 received, std::optional<qint64> size) {
    if (!size) return std::nullopt;
    // A zero size counts as finished. Otherwise, 1 of 8 bytes gives 12.5, which rounds to 12.
    if (*size <= 0) return 100;
    // nearbyint rounds in the default mode, to nearest with halves to even.
    return int(std::nearbyint(double(received) / double(*size) * 100.0));
}
