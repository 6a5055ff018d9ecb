/*
 * Pins down how prices are read, rounded and shown. formatPriceText turns typed text into "$d.cc"
 * or declines it. Currency::fromText parses the same text into an exact count of ten-thousandths,
 * for example "0.3125" to 3125 units and "$5.00" to 50000. fromUnits, toPriceText and toString go
 * back from units to text. The limits follow qint64, whose largest value 9223372036854775807 reads
 * as 922337203685477.5807. formatPrice covers the ounce price, which passes through a double
 * divided by 16.
 */
#include <QTest>

#include <limits>

#include "platform/data/Currency.h"

class TestCurrency : public QObject {
    Q_OBJECT

private slots:
    void priceTextIsFormattedFromItsOwnDigits_data();
    void priceTextIsFormattedFromItsOwnDigits();
    void textThatIsNotAPriceStaysAsTyped_data();
    void textThatIsNotAPriceStaysAsTyped();
    void textBecomesAnExactAmount_data();
    void textBecomesAnExactAmount();
    void ouncePriceIsOneSixteenthOfThePoundPrice_data();
    void ouncePriceIsOneSixteenthOfThePoundPrice();
    void amountIsShownAsPriceAndAsPlainText_data();
    void amountIsShownAsPriceAndAsPlainText();
};

// Accepted text may have blanks around it, a sign, a dollar sign and comma grouping; the output
// always has the dollar sign and two decimals.
void TestCurrency::priceTextIsFormattedFromItsOwnDigits_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("formatted");
    QTest::newRow("whole") << "5"
                           << "$5.00";
    QTest::newRow("already formatted") << "$5.00"
                                       << "$5.00";
    QTest::newRow("one decimal") << "5.5"
                                 << "$5.50";
    QTest::newRow("leading point") << ".5"
                                   << "$0.50";
    QTest::newRow("trailing point") << "7."
                                    << "$7.00";
    QTest::newRow("blanks around") << " 12 "
                                   << "$12.00";
    // Grouping commas are accepted on input but never written in the output.
    QTest::newRow("grouped thousands") << "$1,234.5"
                                       << "$1234.50";
    QTest::newRow("half rounds up") << "0.125"
                                    << "$0.13";
    // 1.005 is just below 1.005 as a double, so "$1.01" shows that rounding works on the typed
    // decimal digits.
    QTest::newRow("half that binary cannot hold") << "1.005"
                                                  << "$1.01";
    QTest::newRow("another such half") << "2.675"
                                       << "$2.68";
    QTest::newRow("below half") << "0.0049999"
                                << "$0.00";
    // Rounding 9.995 up carries through both decimals into the dollars.
    QTest::newRow("carry into dollars") << "9.995"
                                        << "$10.00";
    // The minus sign goes before the dollar sign, and halves round away from zero.
    QTest::newRow("negative half away from zero") << "-0.125"
                                                  << "-$0.13";
    QTest::newRow("negative with dollar sign") << "-$3"
                                               << "-$3.00";
    // -0.001 rounds to zero and is shown without a minus sign.
    QTest::newRow("negative rounding to zero") << "-0.001"
                                               << "$0.00";
    // This text is exactly the largest qint64 in units; only the shown cents are rounded.
    QTest::newRow("largest amount") << "922337203685477.5807"
                                    << "$922337203685477.58";
}

void TestCurrency::priceTextIsFormattedFromItsOwnDigits() {
    QFETCH(QString, text);
    QFETCH(QString, formatted);
    QCOMPARE(formatPriceText(text), std::optional<QString>(formatted));
    // Every text that formats is also one that fromText accepts.
    QVERIFY(Currency::fromText(text).has_value());
}

void TestCurrency::textThatIsNotAPriceStaysAsTyped_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("blanks") << "   ";
    QTest::newRow("word") << "abc";
    QTest::newRow("dollar sign alone") << "$";
    QTest::newRow("point alone") << ".";
    QTest::newRow("unit after number") << "5 lb";
    QTest::newRow("two points") << "5.0.0";
    // Comma grouping is accepted only when it forms valid groups, so "1,23" is refused.
    QTest::newRow("bad grouping") << "1,23";
    QTest::newRow("exponent") << "1e3";
    QTest::newRow("double sign") << "--5";
    QTest::newRow("blank inside") << "$ 5";
    // U+0665 is a digit in another script; only ASCII digits are accepted.
    QTest::newRow("other digits") << QString::fromUtf8("\u0665");
    // One unit past the largest qint64 is refused rather than wrapped or clamped.
    QTest::newRow("beyond the largest amount") << "922337203685477.5808";
    QTest::newRow("far beyond") << "99999999999999999999999";
}

void TestCurrency::textThatIsNotAPriceStaysAsTyped() {
    QFETCH(QString, text);
    QCOMPARE(formatPriceText(text), std::nullopt);
    QCOMPARE(Currency::fromText(text), std::nullopt);
}

void TestCurrency::textBecomesAnExactAmount_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("units");
    QTest::newRow("formatted price") << "$5.00" << qint64(50000);
    QTest::newRow("cents") << "0.31" << qint64(3100);
    QTest::newRow("ten-thousandths kept") << "0.3125" << qint64(3125);
    // Rounding to units works on the fifth decimal, half away from zero: 0.00005 gives 1, -0.00005
    // gives -1, and 0.000049 gives 0.
    QTest::newRow("half of a unit rounds up") << "0.00005" << qint64(1);
    QTest::newRow("negative half rounds away") << "-0.00005" << qint64(-1);
    QTest::newRow("below half of a unit") << "0.000049" << qint64(0);
    QTest::newRow("largest") << "922337203685477.5807" << std::numeric_limits<qint64>::max();
    // Negating the largest value round-trips. qint64's minimum, one lower, is reached only through
    // fromUnits.
    QTest::newRow("most negative kept")
        << "-922337203685477.5807" << -std::numeric_limits<qint64>::max();
}

void TestCurrency::textBecomesAnExactAmount() {
    QFETCH(QString, text);
    QFETCH(qint64, units);
    QCOMPARE(Currency::fromText(text), std::optional<Currency>(Currency::fromUnits(units)));
}

void TestCurrency::ouncePriceIsOneSixteenthOfThePoundPrice_data() {
    QTest::addColumn<QString>("poundPrice");
    QTest::addColumn<QString>("ouncePrice");
    QTest::newRow("5 / 16 = 0.3125") << "$5.00"
                                     << "$0.31";
    QTest::newRow("10 / 16 = 0.625, half up") << "$10.00"
                                              << "$0.63";
    QTest::newRow("1 / 16 = 0.0625") << "$1.00"
                                     << "$0.06";
    // 0.24 / 16 is 0.015, which a double does not hold exactly, yet it must still round up to
    // $0.02.
    QTest::newRow("0.24 / 16 = 0.015, inexact half") << "$0.24"
                                                     << "$0.02";
    QTest::newRow("0.08 / 16 = 0.005") << "$0.08"
                                       << "$0.01";
    QTest::newRow("95 / 16 = 5.9375") << "$95.00"
                                      << "$5.94";
    QTest::newRow("zero") << "$0.00"
                          << "$0.00";
    // -10 / 16 is -0.625, which rounds away from zero to -$0.63.
    QTest::newRow("negative") << "-$10.00"
                              << "-$0.63";
}

void TestCurrency::ouncePriceIsOneSixteenthOfThePoundPrice() {
    QFETCH(QString, poundPrice);
    QFETCH(QString, ouncePrice);
    const std::optional<Currency> pound = Currency::fromText(poundPrice);
    QVERIFY(pound);
    // The ounce price goes through a double, so formatPrice must round values such as 0.015 that a
    // double cannot hold exactly.
    QCOMPARE(formatPrice(pound->toDouble() / 16), ouncePrice);
}

// The price form rounds to cents; the plain form keeps every nonzero digit of the four decimals
// and drops trailing zeros and the dollar sign.
void TestCurrency::amountIsShownAsPriceAndAsPlainText_data() {
    QTest::addColumn<qint64>("units");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("plain");
    QTest::newRow("whole") << qint64(50000) << "$5.00"
                           << "5";
    QTest::newRow("rounds down") << qint64(3125) << "$0.31"
                                 << "0.3125";
    QTest::newRow("half rounds up") << qint64(6250) << "$0.63"
                                    << "0.625";
    QTest::newRow("negative half rounds away") << qint64(-6250) << "-$0.63"
                                               << "-0.625";
    // One unit is 0.0001, which shows as $0.00 as a price but not in the plain form.
    QTest::newRow("one unit") << qint64(1) << "$0.00"
                              << "0.0001";
    QTest::newRow("zero") << qint64(0) << "$0.00"
                          << "0";
    QTest::newRow("largest") << std::numeric_limits<qint64>::max() << "$922337203685477.58"
                             << "922337203685477.5807";
    // qint64's minimum must print its full magnitude, ending in 5808, in both forms.
    QTest::newRow("smallest") << std::numeric_limits<qint64>::min() << "-$922337203685477.58"
                              << "-922337203685477.5808";
}

void TestCurrency::amountIsShownAsPriceAndAsPlainText() {
    QFETCH(qint64, units);
    QFETCH(QString, price);
    QFETCH(QString, plain);
    const Currency amount = Currency::fromUnits(units);
    QCOMPARE(amount.toPriceText(), price);
    QCOMPARE(amount.toString(), plain);
}

QTEST_GUILESS_MAIN(TestCurrency)
#include "test_currency.moc"
