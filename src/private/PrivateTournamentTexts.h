#pragma once

#include "records/TournamentArchive.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace qv {

// Texts shared by the private tournament rows and screens.
class PrivateTournamentTexts {
public:
    PrivateTournamentTexts() = delete;

    // IMP scoring for 2, per peer for anything else.
    static QString scoringText(qint64 rankingType);
    // " (one friend)", " (n friends)" or nothing for 0 and below.
    static QString friendsSuffix(qint64 count);
    // Weekday, month, day, hour and minute in the locale's own order.
    static QString longStartText(const QDateTime& date, const QLocale& locale = QLocale());

    // The locale's short time format in hours and minutes: a locale without a language has seconds in it.
    static QString hoursMinutesFormat(const QLocale& locale = QLocale());

    // The rank column of a played archive: grouped "rank / players", "-" unranked, or in progress.
    static QString archiveRankText(const TournamentArchive& archive, const QLocale& locale = QLocale());
    // Only the time for a date of today (local time), only the date otherwise; empty without one.
    static QString archiveDateText(const QDateTime& date, const QDateTime& now,
                                   const QLocale& locale = QLocale());
};

} // namespace qv
