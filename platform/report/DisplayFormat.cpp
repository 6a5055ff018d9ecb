/*
 * Turns a stored text into its displayed form under a format pattern. formatValue splits the
 * pattern into tokens once and then takes one of two paths. A pattern with any unquoted d, M or y
 * goes to the date path, which reads the value as a date and hands the tokens back to
 * QDate::toString in its own notation. Every other pattern goes to the number path, which parses
 * and rounds the value into digit texts, then lays the whole part over the places before the first
 * period and the fraction over the places after it. Either path returns the value unchanged when
 * it cannot read it.
 */
#include "platform/report/DisplayFormat.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <QDate>
#include <QList>

namespace {

// One unit of a pattern: a digit place, the period, a comma, or a piece of text shown as written;
// quoted text keeps d, M and y from counting as date parts.
struct Token {
    enum Kind { Text, OptionalDigit, Digit, Point, Comma };
    Kind kind;
    QString text;         // what a Text token shows
    bool quoted = false;  // Text written between quotes or after a backslash

    bool isPlace() const { return kind == OptionalDigit || kind == Digit; }
};

// Reads the pattern left to right. A double quote takes everything up to the next double quote, or
// to the end when none follows, as one quoted Text token. A backslash quotes the single character
// after it, and a backslash at the very end falls through as plain text. Every other character
// becomes a token of its own, so #,##0 gives #, comma, #, #, 0.
QList<Token> tokenize(const QString& pattern) {
    QList<Token> tokens;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('"')) {
            qsizetype end = pattern.indexOf(QLatin1Char('"'), i + 1);
            if (end < 0) end = pattern.size();
            tokens.append(Token{Token::Text, pattern.mid(i + 1, end - i - 1), true});
            // Jumps to the closing quote; the loop's increment then steps past it.
            i = end;
        } else if (c == QLatin1Char('\\') && i + 1 < pattern.size()) {
            tokens.append(Token{Token::Text, pattern.mid(++i, 1), true});
        } else if (c == QLatin1Char('#')) {
            tokens.append(Token{Token::OptionalDigit, {}});
        } else if (c == QLatin1Char('0')) {
            tokens.append(Token{Token::Digit, {}});
        } else if (c == QLatin1Char('.')) {
            tokens.append(Token{Token::Point, {}});
        } else if (c == QLatin1Char(',')) {
            tokens.append(Token{Token::Comma, {}});
        } else {
            tokens.append(Token{Token::Text, QString(c)});
        }
    }
    return tokens;
}

// True when an unquoted one-character Text token is d, M or y; quoted or backslash-escaped letters
// never make a date pattern.
bool isDatePattern(const QList<Token>& tokens) {
    for (const Token& token : tokens)
        if (token.kind == Token::Text && !token.quoted &&
            QStringLiteral("dMy").contains(token.text))
            return true;
    return false;
}

// ---- Dates

QDate readDate(const QString& value) {
    const QString text = value.trimmed();
    const QDate iso = QDate::fromString(text, Qt::ISODate);
    // ISO form first (2004-03-05), then month/day/four-digit year (3/5/2004); an invalid QDate
    // comes back when neither reads.
    return iso.isValid() ? iso : QDate::fromString(text, QStringLiteral("M/d/yyyy"));
}

// The pattern in the notation QDate::toString reads: literals between single quotes.
QString qtDateFormat(const QList<Token>& tokens) {
    QString format;
    for (const Token& token : tokens) {
        switch (token.kind) {
            case Token::Text:
                // Quoted text is wrapped in single quotes, with any single quote inside doubled,
                // so QDate::toString shows it literally. Unquoted text passes through, where
                // QDate::toString reads d, M and y as date fields.
                format +=
                    token.quoted
                        ? QLatin1Char('\'') +
                              QString(token.text).replace(QLatin1Char('\''), QStringLiteral("''")) +
                              QLatin1Char('\'')
                        : token.text;
                break;
            // Digit places and separators go back to their own characters.
            case Token::OptionalDigit:
                format += QLatin1Char('#');
                break;
            case Token::Digit:
                format += QLatin1Char('0');
                break;
            case Token::Point:
                format += QLatin1Char('.');
                break;
            case Token::Comma:
                format += QLatin1Char(',');
                break;
        }
    }
    return format;
}

QString formatDate(const QString& value, const QList<Token>& tokens) {
    const QDate date = readDate(value);
    // A value that reads as no date is shown unchanged.
    return date.isValid() ? date.toString(qtDateFormat(tokens)) : value;
}

// ---- Numbers

// A number rounded to a count of decimals, as digit texts without sign or leading zeros.
struct RoundedNumber {
    bool negative = false;
    QString integer;   // empty for a whole part of zero
    QString fraction;  // exactly as many digits as decimals
};

// Rounds the digits (a value of 0.digits x 10^pointPlace) at the given count of decimals, halves
// away from zero.
void roundDigits(QString& digits, int& pointPlace, int decimals) {
    // keep counts the digits that stay. Example: 1234.5678 at two decimals has digits
    // 123456780000000 and pointPlace 4, so keep is 6; the seventh digit, 7, rounds up and the
    // digits become 123457.
    const int keep = pointPlace + decimals;
    if (keep >= digits.size()) return;
    // A negative keep means the value is below half of the last decimal, so every digit is dropped
    // and the result is zero. With keep 0 the first digit alone decides: 0.005 at two decimals has
    // pointPlace -2 and rounds up to a single 1 with pointPlace -1, that is 0.01.
    const bool up = keep >= 0 && digits[keep] >= QLatin1Char('5');
    digits.truncate(std::max(keep, 0));
    if (!up) return;
    // Carry: trailing nines turn to zeros. When every digit was a nine, a leading 1 is added and
    // the point moves one place right, so 999.6 at no decimals becomes 1000.
    qsizetype i = digits.size() - 1;
    while (i >= 0 && digits[i] == QLatin1Char('9')) digits[i--] = QLatin1Char('0');
    if (i >= 0) {
        digits[i] = QChar(digits[i].unicode() + 1);
    } else {
        digits.prepend(QLatin1Char('1'));
        ++pointPlace;
    }
}

std::optional<RoundedNumber> readNumber(const QString& value, int decimals) {
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || !std::isfinite(number)) return std::nullopt;

    // The number as it is kept: 15 significant digits.
    const QString scientific = QString::number(std::abs(number), 'e', 14);
    const qsizetype exponentAt = scientific.indexOf(QLatin1Char('e'));
    // The 15 mantissa digits without the point; the exponent plus one is pointPlace, the count of
    // digits before the point, so 1.2345e+03 gives pointPlace 4.
    QString digits = scientific.left(exponentAt).remove(QLatin1Char('.'));
    int pointPlace = scientific.mid(exponentAt + 1).toInt() + 1;
    roundDigits(digits, pointPlace, decimals);

    RoundedNumber rounded;
    // Whole-part digits beyond the kept ones, as in 1e20, are padded with zeros up to pointPlace.
    if (pointPlace > 0)
        rounded.integer = digits.left(pointPlace).leftJustified(pointPlace, QLatin1Char('0'));
    // A value below one gets -pointPlace zeros after the point ahead of its digits; the fraction
    // is then cut or padded to exactly decimals digits.
    const QString fractionDigits =
        QString(std::max(-pointPlace, 0), QLatin1Char('0')) + digits.mid(std::max(pointPlace, 0));
    rounded.fraction = fractionDigits.leftJustified(decimals, QLatin1Char('0'), true);
    while (rounded.integer.startsWith(QLatin1Char('0'))) rounded.integer.remove(0, 1);
    // A zero value arrives with a whole part of 0, which the stripping above leaves empty; the
    // pattern's 0 places show it again.
    const bool isZero = rounded.integer.isEmpty() &&
                        rounded.fraction.count(QLatin1Char('0')) == rounded.fraction.size();
    // -0.004 at two decimals rounds to 0.00 and is shown without a minus.
    rounded.negative = number < 0 && !isZero;
    return rounded;
}

// The whole part's digits over the pattern's places before the point: from the right one digit
// to a place, the first place taking every digit left over; with thousands grouped, the first
// place takes them all.
QString formatWholePart(const QList<Token>& tokens, QString digits) {
    // places holds the token index of each digit place. firstDigit is the position, among the
    // places, of the first 0 place. A comma counts for grouping only after some place.
    QList<qsizetype> places;
    bool grouped = false;
    qsizetype firstDigit = -1;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (tokens[i].isPlace()) places.append(i);
        if (tokens[i].kind == Token::Digit && firstDigit < 0) firstDigit = places.size() - 1;
        if (tokens[i].kind == Token::Comma && !places.isEmpty()) grouped = true;
    }
    // Every place from the first 0 on shows a digit, so the digits are padded with zeros to that
    // count: #,##0 with an empty whole part shows 0.
    const qsizetype shownAlways = firstDigit < 0 ? 0 : places.size() - firstDigit;
    digits = digits.rightJustified(shownAlways, QLatin1Char('0'));
    // Commas go every three digits from the right: 1234567 becomes 1,234,567.
    if (grouped)
        for (qsizetype at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, QLatin1Char(','));

    QList<QString> shown(tokens.size());
    // Places are filled from the right, one digit each, and the leftmost place takes whatever
    // remains. For example, (###) ###-#### with 5551234567 gives (555) 123-4567, and with 5551234
    // the first three places get nothing, giving () 555-1234. When grouped, the rightmost place
    // takes the whole grouped text and the other places stay empty.
    for (qsizetype p = places.size() - 1; p >= 0; --p) {
        const bool takesTheRest = p == 0 || grouped;
        const qsizetype count =
            takesTheRest ? digits.size() : std::min<qsizetype>(1, digits.size());
        shown[places[p]] = digits.right(count);
        digits.chop(count);
    }
    QString text;
    // Comma tokens show nothing of their own; the grouping commas come from the digits.
    for (qsizetype i = 0; i < tokens.size(); ++i)
        text += tokens[i].kind == Token::Text ? tokens[i].text : shown[i];
    // A pattern without places before the point still shows the whole part.
    return places.isEmpty() ? text + digits : text;
}

// The decimals over the places after the point; # places drop trailing zeros.
QString formatDecimals(const QList<Token>& tokens, const QString& fraction) {
    // lastDigitPlace is the 1-based position of the last 0 place after the point, or 0 when there
    // is none. Trailing zeros beyond it are dropped: .0## with fraction 500 shows 5, and with 560
    // shows 56.
    qsizetype place = 0;
    qsizetype lastDigitPlace = 0;
    for (const Token& token : tokens) {
        if (!token.isPlace()) continue;
        ++place;
        if (token.kind == Token::Digit) lastDigitPlace = place;
    }
    qsizetype shownDigits = fraction.size();
    while (shownDigits > lastDigitPlace && fraction[shownDigits - 1] == QLatin1Char('0'))
        --shownDigits;

    QString text;
    place = 0;
    for (const Token& token : tokens) {
        if (token.kind == Token::Text) text += token.text;
        // A place past the shown digits adds nothing, while text between places still shows.
        if (token.isPlace() && place < shownDigits) text += fraction[place];
        if (token.isPlace()) ++place;
    }
    return text;
}

QString formatNumber(const QString& value, const QList<Token>& tokens) {
    // pointAt is the first period token, or the token count when there is none. Later periods fall
    // among the decimals, where they show nothing.
    qsizetype pointAt = 0;
    while (pointAt < tokens.size() && tokens[pointAt].kind != Token::Point) ++pointAt;
    const QList<Token> whole = tokens.mid(0, pointAt);
    const QList<Token> decimals = tokens.mid(std::min(pointAt + 1, tokens.size()));
    // Every place after the point sets a decimal, # places included, so rounding happens at the
    // full count: 2.345 under 0.0# becomes 2.35.
    const auto decimalPlaces = std::count_if(decimals.begin(), decimals.end(),
                                             [](const Token& token) { return token.isPlace(); });

    const std::optional<RoundedNumber> number = readNumber(value, int(decimalPlaces));
    if (!number) return value;
    QString text = formatWholePart(whole, number->integer);
    // A pattern with a period always shows it, even when no decimal digit follows.
    if (pointAt < tokens.size())
        text += QLatin1Char('.') + formatDecimals(decimals, number->fraction);
    // The minus leads the whole text, ahead of any literal in the pattern: -5 under a quoted $
    // followed by 0 shows -$5.
    return number->negative ? QLatin1Char('-') + text : text;
}

}  // namespace

QString formatValue(const QString& value, const QString& pattern) {
    // Checked before any parsing.
    if (value.isEmpty() || pattern.isEmpty()) return value;
    const QList<Token> tokens = tokenize(pattern);
    return isDatePattern(tokens) ? formatDate(value, tokens) : formatNumber(value, tokens);
}
