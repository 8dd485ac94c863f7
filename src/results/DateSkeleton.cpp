/*
 * Formats dates through ICU from a skeleton of wanted fields. pattern() asks ICU's generator for
 * the locale's arrangement of those fields, and format() applies that arrangement to an instant in
 * a time zone. ICU errors end in an empty string.
 */
#include "results/DateSkeleton.h"

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <memory>

namespace qv {

namespace {

// Qt and ICU both store UTF-16, so the units are copied as they are; the length counts code units,
// not visible characters.
icu::UnicodeString toIcu(const QString& text) {
    return icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
}

QString fromIcu(const icu::UnicodeString& text) {
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

icu::Locale icuLocale(const QLocale& locale) {
    return icu::Locale(locale.name().toLatin1().constData());
}

} // namespace

QString DateSkeleton::pattern(const QString& skeleton, const QLocale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(icuLocale(locale), status));
    if (U_FAILURE(status) || !generator)
        return {};
    const icu::UnicodeString best = generator->getBestPattern(toIcu(skeleton), status);
    return U_FAILURE(status) ? QString() : fromIcu(best);
}

QString DateSkeleton::format(const QDateTime& date, const QString& skeleton, const QLocale& locale,
                             const QTimeZone& zone) {
    const QString found = pattern(skeleton, locale);
    if (!date.isValid() || found.isEmpty())
        return {};
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat formatter(toIcu(found), icuLocale(locale), status);
    if (U_FAILURE(status))
        return {};
    // The formatter takes ownership of the zone, so it must not be deleted here. Without this call
    // the text would follow ICU's default zone.
    formatter.adoptTimeZone(icu::TimeZone::createTimeZone(toIcu(QString::fromLatin1(zone.id()))));
    icu::UnicodeString out;
    // UDate counts milliseconds since the epoch, the same unit Qt returns.
    formatter.format(UDate(date.toMSecsSinceEpoch()), out);
    return fromIcu(out);
}

} // namespace qv
