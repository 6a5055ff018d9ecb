/*
 * Compares version texts case-sensitively, turning the sign of QString::compare into an ordering.
 */
#include "common/VersionOrder.h"

std::strong_ordering compareVersionTexts(const QString& published, const QString& installed) {
    return QString::compare(published, installed, Qt::CaseSensitive) <=> 0;
}
