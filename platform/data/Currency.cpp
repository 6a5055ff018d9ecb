/*
 * Converts money amounts between ten-thousandths of a dollar and text. Text is parsed into a
 * Decimal of exact digits, and rounding works on those digits rather than on binary fractions. A
 * double is first written to 15 significant digits and then rounded the same way. Currency's own
 * price and plain texts work directly on the whole number of units.
 */
#include "platform/data/Currency.h"

#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>

#include <QRegularExpression>

namespace {

// An exact decimal number: its digits, and how many of them stand before the decimal point
// (zero or less for numbers below 0.1, more than the digits for trailing zeros).
struct Decimal {
    bool negative = false;
    QString digits;
    // "12.5" gives digits "125" and point 2; 0.0625 from a double gives digits "625000000000000"
    // and point -1.
    qsizetype point = 0;
};

std::optional<Decimal> parseDecimal(const QString& text) {
    // Sign, dollar sign, integer part (plain or grouped by commas in threes), fraction.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^([+-]?)\$?([0-9]{1,3}(?:,[0-9]{3})+|[0-9]*)(?:\.([0-9]*))?$)"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch()) return std::nullopt;
    // "-$1,234.50" gives integer part "1234" and fraction "50", so digits "123450" with point 4.
    const QString integerPart = match.captured(2).remove(QLatin1Char(','));
    const QString fraction = match.captured(3);
    // Rejects a sign or dollar sign with no digits, such as "$" or "-.".
    if (integerPart.isEmpty() && fraction.isEmpty()) return std::nullopt;
    return Decimal{match.captured(1) == QLatin1String("-"), integerPart + fraction,
                   integerPart.size()};
}

Decimal decimalOfUnits(qint64 units) {
    const quint64 magnitude =
        units < 0 ? 0 - static_cast<quint64>(units) : static_cast<quint64>(units);
    const QString digits = QString::number(magnitude);
    // Units 31250 give digits "31250" and point 1, that is 3.1250.
    return Decimal{units < 0, digits, digits.size() - 4};
}

// The digits of a double rounded to 15 significant digits, free of the locale.
Decimal decimalOfDouble(double value) {
    char buffer[32];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    const QString text =
        QString::fromLatin1(buffer, result.ptr - buffer);  // "-3.12500000000000e-01"
    const qsizetype exponentAt = text.indexOf(QLatin1Char('e'));
    const bool negative = text.startsWith(QLatin1Char('-'));
    QString digits = text.left(exponentAt).remove(QLatin1Char('-')).remove(QLatin1Char('.'));
    return Decimal{negative, digits, text.mid(exponentAt + 1).toLongLong() + 1};
}

void addOne(QString& digits) {
    for (qsizetype at = digits.size() - 1; at >= 0; --at) {
        if (digits[at] != QLatin1Char('9')) {
            digits[at] = QChar(digits[at].unicode() + 1);
            return;
        }
        digits[at] = QLatin1Char('0');
    }
    // A carry through all nines grows the number: "999" becomes "1000".
    digits.prepend(QLatin1Char('1'));
}

// The magnitude of the number times 10^decimals, rounded to a whole number with halves away
// from zero, as decimal digits without leading zeros.
QString roundedDigits(const Decimal& number, qsizetype decimals) {
    // For 0.625 (point 0) and 2 decimals, keep is 2, scaled is "62", and the next digit 5 makes it
    // "63". A keep of zero or less leaves nothing to round: 0.0004 from a double (point -3) gives
    // "0". Digits short of keep are padded: "5" to 4 decimals gives "50000".
    const qsizetype keep = number.point + decimals;
    QString scaled = number.digits.left(std::max<qsizetype>(keep, 0));
    scaled += QString(std::max<qsizetype>(keep - scaled.size(), 0), QLatin1Char('0'));
    if (keep >= 0 && keep < number.digits.size() && number.digits[keep] >= QLatin1Char('5'))
        addOne(scaled);
    while (scaled.size() > 1 && scaled.startsWith(QLatin1Char('0'))) scaled.remove(0, 1);
    return scaled.isEmpty() ? QStringLiteral("0") : scaled;
}

std::optional<qint64> unitsOf(const Decimal& number) {
    const QString digits = roundedDigits(number, 4);
    bool ok = false;
    const quint64 magnitude = digits.toULongLong(&ok);
    // toULongLong fails beyond 64 bits, and anything above the largest qint64 is out of range too.
    if (!ok || magnitude > static_cast<quint64>(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    const auto units = static_cast<qint64>(magnitude);
    return number.negative ? -units : units;
}

QString priceText(const Decimal& number) {
    QString cents = roundedDigits(number, 2);
    // No minus sign on an amount that rounds to zero cents: "-0.001" gives "$0.00".
    const bool negative = number.negative && cents != QLatin1String("0");
    // Padding to three digits keeps a dollar digit: 5 cents become "005", then "$0.05".
    cents = cents.rightJustified(3, QLatin1Char('0'));
    return (negative ? QStringLiteral("-$") : QStringLiteral("$")) + cents.chopped(2) +
           QLatin1Char('.') + cents.right(2);
}

}  // namespace

std::optional<Currency> Currency::fromText(const QString& text) {
    const std::optional<Decimal> number = parseDecimal(text);
    if (!number) return std::nullopt;
    const std::optional<qint64> units = unitsOf(*number);
    if (!units) return std::nullopt;
    return fromUnits(*units);
}

double Currency::toDouble() const {
    return static_cast<double>(m_units) / static_cast<double>(unitsPerDollar);
}

QString Currency::toPriceText() const {
    // Whole-number arithmetic into one buffer, written from the right: lists show thousands of
    // prices at once.
    const quint64 magnitude =
        m_units < 0 ? 0 - static_cast<quint64>(m_units) : static_cast<quint64>(m_units);
    // 12345 units are 123 cents with 45 left over and stay 123; 12350 units round up to 124.
    quint64 rest = magnitude / 100 + (magnitude % 100 >= 50 ? 1 : 0);  // cents
    const bool negative = m_units < 0 && rest != 0;
    const auto nextDigit = [&rest] {
        const auto digit = static_cast<char>('0' + rest % 10);
        rest /= 10;
        return digit;
    };
    char buffer[32];
    char* begin = std::end(buffer);
    *--begin = nextDigit();
    *--begin = nextDigit();
    *--begin = '.';
    // At least one dollar digit is written, so zero gives "$0.00".
    do {
        *--begin = nextDigit();
    } while (rest != 0);
    *--begin = '$';
    if (negative) *--begin = '-';
    return QString::fromLatin1(begin, std::end(buffer) - begin);
}

QString Currency::toString() const {
    const Decimal number = decimalOfUnits(m_units);
    // Units 5 pad to "00005", giving integer part "0" and fraction "0005", so "0.0005".
    const QString digits = number.digits.rightJustified(5, QLatin1Char('0'));
    QString fraction = digits.right(4);
    while (fraction.endsWith(QLatin1Char('0'))) fraction.chop(1);
    QString text = number.negative ? QStringLiteral("-") : QString();
    text += digits.chopped(4);
    if (!fraction.isEmpty()) text += QLatin1Char('.') + fraction;
    return text;
}

std::optional<QString> formatPriceText(const QString& text) {
    const std::optional<Decimal> number = parseDecimal(text);
    // unitsOf only checks the range; rounding to cents starts again from the typed digits. So
    // "0.00495" gives "$0.00" here, while Currency::fromText would first round it to 50 units,
    // which toPriceText shows as "$0.01".
    if (!number || !unitsOf(*number)) return std::nullopt;
    return priceText(*number);
}

QString formatPrice(double value) {
    if (!std::isfinite(value)) return QString();
    return priceText(decimalOfDouble(value));
}
