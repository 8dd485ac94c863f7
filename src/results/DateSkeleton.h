#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

namespace qv {

// Dates by skeleton ("MMMd", "MMMM d "): the locale's own pattern for those fields, as ICU's
// pattern generator gives it; QLocale has no such lookup.
class DateSkeleton {
public:
    DateSkeleton() = delete;

    // The locale's pattern for the skeleton, empty when it has none.
    static QString pattern(const QString& skeleton, const QLocale& locale = QLocale());
    // The date in the zone by that pattern; empty for an invalid date or without pattern.
    static QString format(const QDateTime& date, const QString& skeleton, const QLocale& locale = QLocale(),
                          const QTimeZone& zone = QTimeZone::systemTimeZone());
};

} // namespace qv
