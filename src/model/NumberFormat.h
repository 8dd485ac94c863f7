#pragma once

#include <QLocale>
#include <QString>

namespace qv {

// Display formats of numbers. Each formatter takes the locale current at its first use and keeps it
// for the life of the process, grouping digits by that locale.

// "%i" placeholders become "%@", so a format can take numbers that are already formatted.
QString replaceIntToString(const QString& format);
// The localised phrase of a count ("%i players online"), its singular or plural by the language,
// filled with the count grouped as formatInt groups it.
QString countedPhrase(qint64 count, const QString& singularKey, const QString& pluralKey);

// Whole number, a fraction rounded half to even (2.5 gives "2").
QString formatInt(double value);
QString formatInt(qint64 value);
inline QString formatInt(int value) {
    return formatInt(qint64(value));
}

// As formatInt with the locale's plus sign before anything not equal to 0, decided before rounding
// (0.4 gives "+0", 0 gives "0").
QString formatIntWithSign(double value);
QString formatIntWithSign(qint64 value);
inline QString formatIntWithSign(int value) {
    return formatIntWithSign(qint64(value));
}

// At most two decimals cut toward zero, no trailing zeros (57.3299 gives "57.32", 100 gives "100").
QString format2DigitsDouble(double value);

// Grouped by thousands; a fraction is rounded half to even, as formatInt.
QString formatGroupedNumber(double value);
QString formatGroupedNumber(qint64 value);
// Counts grouped by thousands, on the same formatter as formatGroupedNumber.
QString formatGroupedInteger(qint64 value);
QString formatGroupedUnsignedInteger(quint64 value);
// Grouped, with the plus sign before anything but 0 (5 gives "+5", 0 gives "0").
QString formatSignedGroupedInteger(qint64 value);
// Grouped, exactly two decimals, cut toward zero (-1.239 gives "-1.23", 0.5 gives "0.50").
QString formatGroupedDecimal2(double value);
// Grouped, exactly one decimal, cut toward zero (3.99 gives "3.9").
QString formatGroupedDecimal1(double value);
// A ratio as a percentage: times 100, exactly two decimals cut toward zero, "%" right after
// (0.12345 gives "12.34%").
QString formatPercent2(double value);

// The ordinal of a count in the locale ("301st" in English, "301e" in French). A locale without a
// language (C, POSIX) writes it in the language of the texts.
QString formatOrdinal(qint64 value, const QLocale& locale = QLocale());

// Drops the formatters so that the next use takes the locale current then; for tests.
void resetNumberFormatters();

} // namespace qv
