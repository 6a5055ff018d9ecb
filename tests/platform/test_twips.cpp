/*
 * Checks the twips-to-pixels conversion with data-driven rows and one rectangle case. Every
 * expected value fits 15 twips to a pixel, rounded to the nearest pixel.
 */
#include <QTest>

#include "platform/ui/Twips.h"

// Every window's layout test compares in twips through this conversion, so it is checked here once.
class TestTwips : public QObject {
    Q_OBJECT
private slots:
    void roundsToTheNearestPixel_data() {
        QTest::addColumn<double>("twips");
        QTest::addColumn<int>("pixels");
        QTest::newRow("none") << 0.0 << 0;
        // 7 twips is 0.47 of a pixel and 8 twips is 0.53, so these two rows test each side of the
        // rounding point.
        QTest::newRow("just under half a pixel") << 7.0 << 0;
        QTest::newRow("just over half a pixel") << 8.0 << 1;
        QTest::newRow("one pixel") << 15.0 << 1;
        QTest::newRow("a window's width") << 10425.0 << 695;
        // 4597.5 twips is 306.5 pixels, and the row expects 307, so an exact half rounds up.
        QTest::newRow("a fraction") << 4597.5 << 307;
    }
    void roundsToTheNearestPixel() {
        QFETCH(double, twips);
        QFETCH(int, pixels);
        QCOMPARE(pixelsFromTwips(twips), pixels);
    }

    void rectanglesKeepPlaceAndSize() {
        // Left, top, width and height are each divided by 15 on their own: a width of 4275 twips
        // gives 285 pixels, not a right edge.
        QCOMPARE(rectFromTwips(240, 390, 4275, 465), QRect(16, 26, 285, 31));
    }
};

QTEST_GUILESS_MAIN(TestTwips)
#include "test_twips.moc"
