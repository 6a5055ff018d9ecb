#pragma once

#include <QString>

// Shows a stored text through a display format in the usual format-pattern notation.
//
// Number patterns: # an optional digit, 0 a digit shown even when zero, a comma among the digits
// groups thousands, a period marks the decimals, text between double quotes (or after a
// backslash) and every other character is shown as it stands: "(###) ###-####", "\"$\"#,##0.00",
// "0". The value is rounded to 15 significant digits, then to the pattern's decimals with halves
// away from zero; digits beyond the pattern's places go to its first place.
//
// Date patterns (any pattern naming d, M or y): d and dd the day, M and MM the month, yy and
// yyyy the year: "MM/dd/yy". The value is read as a date written 2004-03-05 or 3/5/2004.
//
// An empty value stays empty; a value the pattern cannot read (a text that is no number, no
// date) and every value under an empty pattern are shown as stored.
QString formatValue(const QString& value, const QString& pattern);
