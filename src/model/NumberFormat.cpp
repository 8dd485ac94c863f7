/*
 * Writes numbers as text with the signs, digits and separators of a locale. Except for ordinals,
 * each kind of formatter captures the default locale at its first use and keeps it until
 * resetNumberFormatters. Finite doubles are split by decimalOf into sign, integer and fraction
 * digits, changed as text, and put together by compose. Whole-number formats round half to even,
 * while the formats with decimals cut toward zero. Infinities and NaN go straight to QLocale.
 */
#include "model/NumberFormat.h"

#include "platform/Localization.h"

#include <QLocale>

#include <unicode/locid.h>
#include <unicode/rbnf.h>
#include <unicode/unistr.h>

#include <cmath>
#include <optional>

namespace qv {

namespace {

// The values index the array of captured locales, and FormatterCount gives its size, so it must
// stay last.
enum Formatter {
    WholeNumber,
    Sign,
    TwoDecimals,
    Grouped,
    SignedGrouped,
    GroupedDecimal2,
    GroupedDecimal1,
    Percent2,
    FormatterCount
};

std::optional<QLocale>& formatterLocale(Formatter f) {
    static std::optional<QLocale> locales[FormatterCount];
    return locales[f];
}

const QLocale& localeOf(Formatter f) {
    // A later change of the default locale is not seen here until the reset. Formatters first used
    // at different times can hold different locales.
    std::optional<QLocale>& l = formatterLocale(f);
    if (!l)
        l = QLocale();
    return *l;
}

// Plain ASCII digits of a magnitude, grouped and with the locale's digits.
QString groupedInteger(const QLocale& locale, const QString& digits) {
    bool ok = false;
    const qulonglong v = digits.toULongLong(&ok);
    if (ok)
        return locale.toString(v);
    // Beyond 64 bits: group by three by hand.
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // With 22 digits the separator goes before positions 1, 4, 7 and so on up to 19, which
        // leaves three digits after the last one.
        if (i > 0 && (n - i) % 3 == 0)
            out += locale.groupSeparator();
        out += locale.toString(digits.at(i).unicode() - u'0');
    }
    return out;
}

// Decimal digits of the shortest text that reads back as the same double, as a formatter working
// in decimal sees the number (so 1.23 is 1.23, not 1.2299999...).
struct Decimal {
    // The sign is kept apart from the digits so that a zero can carry it. -1234.5 becomes true,
    // "1234" and "5".
    bool negative = false;
    QString integer;
    QString fraction;
};

Decimal decimalOf(double value) {
    Decimal d;
    // The value must be finite; the callers deal with infinities and NaN first. signbit also sees
    // the minus of -0.0, which a test for value < 0 would miss.
    d.negative = std::signbit(value);
    const QString text = QString::number(std::fabs(value), 'f', QLocale::FloatingPointShortest);
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    d.integer = dot < 0 ? text : text.left(dot);
    d.fraction = dot < 0 ? QString() : text.mid(dot + 1);
    if (d.integer.isEmpty())
        d.integer = QStringLiteral("0");
    return d;
}

QString compose(const QLocale& locale, const Decimal& d) {
    QString out;
    if (d.negative)
        out += locale.negativeSign();
    out += groupedInteger(locale, d.integer);
    if (!d.fraction.isEmpty()) {
        out += locale.decimalPoint();
        for (const QChar c : d.fraction)
            out += locale.toString(c.unicode() - u'0');
    }
    return out;
}

QString wholeNumber(const QLocale& locale, double value) {
    if (!std::isfinite(value))
        return locale.toString(value);
    // Half to even, and a negative value that rounds to zero keeps its sign ("-0").
    double r = std::floor(value);
    // 2.5 has the even floor 2 and stays there; 3.5 has floor 3 and goes up to 4; -2.5 has floor
    // -3 and goes up to -2.
    const double excess = value - r;
    if (excess > 0.5 || (excess == 0.5 && std::fmod(r, 2.0) != 0.0))
        r += 1.0;
    // For -0.4 the step up from -1 gives a plain 0, so the sign is taken from the value again.
    return compose(locale, decimalOf(std::copysign(r, value)));
}

QString wholeNumber(const QLocale& locale, qint64 value) {
    QString out;
    if (value < 0)
        out += locale.negativeSign();
    // Subtracting as unsigned also gives the magnitude of the smallest qint64, whose signed
    // negation would overflow.
    return out + locale.toString(value < 0 ? 0 - qulonglong(value) : qulonglong(value));
}

// The plus sign before anything above 0.
QString signedWholeNumber(const QLocale& locale, qint64 value) {
    return value > 0 ? locale.positiveSign() + wholeNumber(locale, value) : wholeNumber(locale, value);
}

// Exactly `digits` decimals cut toward zero; a value that cuts to zero loses its sign.
QString exactDecimals(const QLocale& locale, Decimal d, int digits) {
    // With two digits, 1.239 becomes 1.23 and 1.5 becomes 1.50.
    d.fraction = d.fraction.left(digits).leftJustified(digits, QLatin1Char('0'));
    // With two digits, -0.004 is cut to "0" and "00" and so reads 0.00 without a minus.
    if (d.integer == QLatin1String("0") && d.fraction.count(QLatin1Char('0')) == digits)
        d.negative = false;
    return compose(locale, d);
}

QString exactTwoDecimals(const QLocale& locale, const Decimal& d) {
    return exactDecimals(locale, d, 2);
}

} // namespace

QString replaceIntToString(const QString& format) {
    QString out = format;
    return out.replace(QStringLiteral("%i"), QStringLiteral("%@"));
}

QString countedPhrase(qint64 count, const QString& singularKey, const QString& pluralKey) {
    // The count goes in as text already made by formatInt, so an integer placeholder in the phrase
    // is first turned into a string one.
    return Localization::format(
        replaceIntToString(Localization::shared().noun(count, singularKey, pluralKey)), {formatInt(count)});
}

QString formatInt(double value) {
    return wholeNumber(localeOf(WholeNumber), value);
}

QString formatInt(qint64 value) {
    return wholeNumber(localeOf(WholeNumber), value);
}

QString formatIntWithSign(double value) {
    const QLocale& locale = localeOf(Sign);
    // This also catches -0.0, which would otherwise read "-0". Below, the sign is chosen before
    // rounding, so 0.3 gives "+0".
    if (value == 0)
        return wholeNumber(locale, 0.0);
    if (value > 0)
        return locale.positiveSign() + wholeNumber(locale, value);
    return wholeNumber(locale, value);
}

QString formatIntWithSign(qint64 value) {
    return signedWholeNumber(localeOf(Sign), value);
}

QString format2DigitsDouble(double value) {
    const QLocale& locale = localeOf(TwoDecimals);
    if (!std::isfinite(value))
        return locale.toString(value);
    Decimal d = decimalOf(value);
    // 1.239 gives 1.23, and 2.001 gives 2 without a decimal point, since compose leaves the point
    // out when the fraction is empty.
    d.fraction.truncate(2);
    while (d.fraction.endsWith(QLatin1Char('0')))
        d.fraction.chop(1);
    return compose(locale, d);
}

QString formatGroupedNumber(double value) {
    return wholeNumber(localeOf(Grouped), value);
}

QString formatGroupedNumber(qint64 value) {
    return wholeNumber(localeOf(Grouped), value);
}

QString formatGroupedInteger(qint64 value) {
    return formatGroupedNumber(value);
}

QString formatGroupedUnsignedInteger(quint64 value) {
    return localeOf(Grouped).toString(value);
}

QString formatSignedGroupedInteger(qint64 value) {
    return signedWholeNumber(localeOf(SignedGrouped), value);
}

QString formatGroupedDecimal1(double value) {
    const QLocale& locale = localeOf(GroupedDecimal1);
    if (!std::isfinite(value))
        return locale.toString(value);
    // Cut, not rounded: 1.99 gives 1.9.
    return exactDecimals(locale, decimalOf(value), 1);
}

QString formatGroupedDecimal2(double value) {
    const QLocale& locale = localeOf(GroupedDecimal2);
    if (!std::isfinite(value))
        return locale.toString(value);
    return exactTwoDecimals(locale, decimalOf(value));
}

QString formatPercent2(double value) {
    const QLocale& locale = localeOf(Percent2);
    if (!std::isfinite(value))
        return locale.toString(value) + QLatin1Char('%');
    // Shift the decimal text rather than multiply, so 0.12345 stays 12.345 and not 12.3449999.
    Decimal d = decimalOf(value);
    // 0.12345 has the fraction "12345": "12" moves over to make the integer "012", and "345" stays
    // and is cut, giving 12.34%. 0.5 is padded to "50" and gives 50.00%.
    QString frac = d.fraction.leftJustified(2, QLatin1Char('0'));
    QString integer = d.integer + frac.left(2);
    // One digit must remain, and exactDecimals recognises a zero integer part only as a single
    // "0".
    while (integer.size() > 1 && integer.startsWith(QLatin1Char('0')))
        integer.remove(0, 1);
    d.integer = integer;
    d.fraction = frac.mid(2);
    return exactTwoDecimals(locale, d) + QLatin1Char('%');
}

QString formatOrdinal(qint64 value, const QLocale& locale) {
    // ICU's root rules write "1th" and "301th" for a locale it knows no language of.
    const bool languageless = locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage;
    // The locale is the caller's, not a captured one; the app's own language steps in when it
    // names none.
    const QString name = languageless ? Localization::shared().language() : locale.name();
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale icuLocale(name.toLatin1().constData());
    const icu::RuleBasedNumberFormat format(icu::URBNF_ORDINAL, icuLocale, status);
    // Without usable rules the number is still shown, grouped but with no ordinal ending.
    if (U_FAILURE(status))
        return formatGroupedInteger(value);
    icu::UnicodeString text;
    format.format(int64_t(value), text);
    if (text.isEmpty())
        return formatGroupedInteger(value);
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

void resetNumberFormatters() {
    // Call this after the default locale changes; the next use of each formatter captures the new
    // one. A reference from localeOf must not be kept across this call, since reset destroys the
    // locale behind it.
    for (int f = 0; f < FormatterCount; ++f)
        formatterLocale(Formatter(f)).reset();
}

} // namespace qv
