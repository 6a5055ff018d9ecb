/*
 * Turns a stored field value into text or a currency amount; both conversions reject Null with
 * InvalidUseOfNull, so callers check isNull() first.
 */
#include "platform/data/FieldValue.h"

#include "platform/data/DatabaseError.h"

namespace {

DatabaseError invalidUseOfNull() {
    return DatabaseError(DatabaseErrorNumber::InvalidUseOfNull,
                         QStringLiteral("Invalid use of Null"));
}

DatabaseError notAnAmount(const QString& shown) {
    return DatabaseError(DatabaseErrorNumber::TypeMismatch,
                         QStringLiteral("'%1' is not a currency amount.").arg(shown));
}

}  // namespace

QString FieldValue::toString() const {
    struct Text {
        QString operator()(std::monostate) const { throw invalidUseOfNull(); }
        QString operator()(const QString& text) const { return text; }
        QString operator()(qint64 number) const { return QString::number(number); }
        // Fifteen significant digits, so 0.1 reads "0.1" and not a long binary expansion, and 1e20
        // reads "1e+20".
        QString operator()(double number) const { return QString::number(number, 'g', 15); }
        QString operator()(Currency amount) const { return amount.toString(); }
        QString operator()(const QByteArray& bytes) const { return QString::fromUtf8(bytes); }
    };
    return std::visit(Text{}, m_value);
}

Currency FieldValue::toCurrency() const {
    if (isNull()) throw invalidUseOfNull();
    if (const auto* amount = std::get_if<Currency>(&m_value)) return *amount;
    const QString text = toString();
    // Only text is parsed as a price; a whole number 5 becomes "5" and fails with TypeMismatch, as
    // a double or binary value does.
    const std::optional<Currency> amount =
        std::holds_alternative<QString>(m_value) ? Currency::fromText(text) : std::nullopt;
    if (!amount) throw notAnAmount(text);
    return *amount;
}
