/*
 * Fixture helpers: writing a setting, with a test failure when the write fails, and flushing
 * deferred deletions.
 */
#include "tests/support/OskaroFixture.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>

#include "common/SettingsKeys.h"

void OskaroFixture::setSetting(const char* keyPath, const QString& name, const QString& value) {
    if (!writeSetting(keyPath, name, value))
        QTest::qFail(qPrintable("Cannot write setting " + name), __FILE__, __LINE__);
}

void processDeferredDeletes() {
    // processEvents alone does not destroy objects scheduled with deleteLater, so their
    // DeferredDelete events are sent first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}
