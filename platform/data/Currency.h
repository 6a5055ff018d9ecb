#pragma once

#include <compare>
#include <optional>

#include <QString>
#include <QtGlobal>

// An exact money amount: a whole number of ten-thousandths of a dollar in 64 bits, the way the
// main database keeps its currency columns.
class Currency {
public:
    static constexpr qint64 unitsPerDollar = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromUnits(qint64 units) {
        Currency amount;
        amount.m_units = units;
        return amount;
    }
    constexpr qint64 units() const { return m_units; }

    // The amount a price text stands for: "$5.00", "5", "5.5", "-$1,234.50", blanks around it
    // allowed; rounded to ten-thousandths with halves away from zero. No value for a text that is
    // not a price or lies outside the range of an amount.
    static std::optional<Currency> fromText(const QString& text);

    double toDouble() const;
    // The price format "$#0.00": rounded to cents with halves away from zero.
    QString toPriceText() const;
    // Plain decimal text without trailing zeros: "5", "0.3125", "-12.5".
    QString toString() const;

    friend constexpr auto operator<=>(Currency, Currency) = default;

private:
    qint64 m_units = 0;
};

// A price text rewritten in the format "$#0.00", rounded from its own decimal digits; no value
// when the text does not read as a price (see Currency::fromText), so it stays as typed.
std::optional<QString> formatPriceText(const QString& text);

// A double-precision result in the format "$#0.00": first taken to 15 significant digits, then
// rounded to cents with halves away from zero, so 10 / 16 = 0.625 gives "$0.63" and 0.24 / 16
// gives "$0.02". The value must be finite (any amount divided by a number is); otherwise the
// text is empty.
QString formatPrice(double value);
