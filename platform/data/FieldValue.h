#pragma once

#include <variant>

#include <QByteArray>
#include <QString>

#include "platform/data/Currency.h"

// The value of one field of a record set: Null, or a text, whole number, floating-point number,
// currency amount or binary value as the main database holds it.
class FieldValue {
public:
    using Variant = std::variant<std::monostate, QString, qint64, double, Currency, QByteArray>;

    FieldValue() = default;  // Null
    explicit FieldValue(const QString& text) : m_value(text) {}
    explicit FieldValue(QString&& text) : m_value(std::move(text)) {}
    explicit FieldValue(qint64 number) : m_value(number) {}
    explicit FieldValue(double number) : m_value(number) {}
    explicit FieldValue(Currency amount) : m_value(amount) {}
    explicit FieldValue(const QByteArray& bytes) : m_value(bytes) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(m_value); }
    // The value as text; an amount as plain decimal text ("5.5"). Throws DatabaseError
    // InvalidUseOfNull for Null: callers test for Null first.
    QString toString() const;
    // The value as an amount: an amount or a price text ("$5.00"). Throws
    // DatabaseError InvalidUseOfNull for Null and TypeMismatch for anything else.
    Currency toCurrency() const;

    const Variant& variant() const { return m_value; }

    friend bool operator==(const FieldValue&, const FieldValue&) = default;

private:
    Variant m_value;
};
