/*
 * Builds date, country and duration texts through ICU in the language of QLocale's default. The
 * methods ask icuLocaleID anew at each call, so a changed default locale shows the next time. ICU
 * failures come back as an empty optional, or as an empty string for dates. Results are copied out
 * with their explicit length, so they need no terminating zero.
 */
#include "model/LocaleText.h"

#include <QDateTime>
#include <QLocale>

#include <unicode/datefmt.h>
#include <unicode/measfmt.h>
#include <unicode/measunit.h>
#include <unicode/measure.h>
#include <unicode/timezone.h>
#include <unicode/uloc.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace qv {

QByteArray LocaleText::icuLocaleID() {
    const QLocale locale;
    if (locale.language() == QLocale::C)
        return QByteArrayLiteral("en");
    // The name has the form "fr_FR", which ICU accepts as a locale ID.
    return locale.name().toUtf8();
}

QString LocaleText::mediumDate(const QDate& date) {
    if (!date.isValid())
        return {};
    std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateInstance(
        icu::DateFormat::kMedium, icu::Locale(icuLocaleID().constData())));
    if (!format)
        return {};
    // The calendar day itself, whatever the zone.
    format->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString("UTC")));
    icu::UnicodeString text;
    // The instant is midnight UTC and the formatter is set to UTC as well; in a zone west of
    // Greenwich the text would show the day before.
    format->format(UDate(QDateTime(date, QTime(0, 0), Qt::UTC).toMSecsSinceEpoch()), text);
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text.getBuffer()), text.length());
}

std::optional<QString> LocaleText::countryName(const QString& code) {
    if (code.isEmpty())
        return std::nullopt;
    // "und" stands for an undetermined language, so "FR" becomes "und_FR" and only the region
    // matters.
    const QByteArray id = "und_" + code.toUtf8();
    UChar buffer[256];
    UErrorCode status = U_ZERO_ERROR;
    // U_FAILURE does not cover warnings, so the status also needs its own comparison afterwards.
    const int32_t length = uloc_getDisplayCountry(id.constData(), icuLocaleID().constData(), buffer,
                                                  int32_t(std::size(buffer)), &status);
    // The default warning means the locale data had no name and ICU echoed the code.
    if (U_FAILURE(status) || status == U_USING_DEFAULT_WARNING || length <= 0 ||
        length > int32_t(std::size(buffer)))
        return std::nullopt;
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer), length);
}

std::optional<QString> LocaleText::localizedCountryName(const std::optional<QString>& code) {
    if (!code)
        return std::nullopt;
    const std::optional<QString> name = countryName(*code);
    if (!name)
        return std::nullopt;
    // The three codes are matched exactly, in capitals. If China's name cannot be found, they get
    // their plain name like the others.
    const std::optional<QString> china = countryName(QStringLiteral("CN"));
    if (china &&
        (*code == QLatin1String("MO") || *code == QLatin1String("HK") || *code == QLatin1String("TW")))
        return *name + QStringLiteral(" - ") + *china;
    return name;
}

std::optional<QString> LocaleText::abbreviatedDuration(const TimeComponents& c) {
    UErrorCode status = U_ZERO_ERROR;
    icu::MeasureFormat format(icu::Locale(icuLocaleID().constData()), UMEASFMT_WIDTH_NARROW, status);
    if (U_FAILURE(status))
        return std::nullopt;
    std::vector<icu::Measure> measures;
    // Zeros above the largest unit and below the smallest are left out; one between two others
    // stays, so that "6h 0m 20s" never reads as if the minutes had been forgotten.
    const std::array<qint64, 5> values{c.months, c.days, c.hours, c.minutes, c.seconds};
    // For 6 hours and 20 seconds the values are {0, 0, 6, 0, 20}: from is 2 and to is 4, so the
    // zero minutes stay. All zeros give from 5 and to -1, and nothing is added.
    const auto first = std::find_if(values.begin(), values.end(), [](qint64 v) { return v != 0; });
    const auto last = std::find_if(values.rbegin(), values.rend(), [](qint64 v) { return v != 0; });
    const qsizetype from = first - values.begin();
    const qsizetype to = values.rend() - last - 1;
    const auto add = [&](qsizetype index, icu::MeasureUnit* unit) {
        // Ownership is taken before the early return, so a unit that is skipped gets freed.
        std::unique_ptr<icu::MeasureUnit> owned(unit);
        if (index < from || index > to || U_FAILURE(status) || !owned)
            return;
        // Measure adopts the unit.
        measures.emplace_back(icu::Formattable(int64_t(values[size_t(index)])), owned.release(), status);
    };
    // Each index must match the unit's place in values. Once a creation fails, status stays failed
    // and the remaining calls add nothing.
    add(0, icu::MeasureUnit::createMonth(status));
    add(1, icu::MeasureUnit::createDay(status));
    add(2, icu::MeasureUnit::createHour(status));
    add(3, icu::MeasureUnit::createMinute(status));
    add(4, icu::MeasureUnit::createSecond(status));
    // A span of zeros has added nothing so far and is shown as zero seconds.
    if (measures.empty() && U_SUCCESS(status))
        measures.emplace_back(icu::Formattable(int64_t(0)), icu::MeasureUnit::createSecond(status), status);
    if (U_FAILURE(status))
        return std::nullopt;
    icu::UnicodeString text;
    icu::FieldPosition position(icu::FieldPosition::DONT_CARE);
    format.formatMeasures(measures.data(), int32_t(measures.size()), text, position, status);
    if (U_FAILURE(status) || text.isEmpty())
        return std::nullopt;
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text.getBuffer()), text.length());
}

} // namespace qv
