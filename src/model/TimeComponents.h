#pragma once

#include <QDateTime>
#include <QtGlobal>

namespace qv {

// A span of time split into calendar units, in the user's time zone. Spans that end before they
// start are empty: a count-down never shows negative fields.
struct TimeComponents {
    qint64 months = 0;
    qint64 days = 0;
    qint64 hours = 0;
    qint64 minutes = 0;
    qint64 seconds = 0;

    // Whole months first when withMonths, then days of 24 hours; fractions of a second are dropped.
    static TimeComponents between(const QDateTime& from, const QDateTime& to, bool withMonths);

    bool operator==(const TimeComponents&) const = default;
};

} // namespace qv
