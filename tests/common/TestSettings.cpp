/*
 * Test helper that writes one setting through writeSetting and records a test failure when that
 * returns false.
 */
#include "tests/common/TestSettings.h"

#include <QTest>

#include "common/SettingsKeys.h"

void setSetting(const char* keyPath, const QString& name, const QString& value) {
    if (!writeSetting(keyPath, name, value))
        QTest::qFail(qPrintable("Cannot write setting " + name), __FILE__, __LINE__);
}
