#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

namespace qv::local {

class LocalServerState;
struct LocalMainPlace;

// What a player's own finished games make of him, measured on each deal's field as the deal
// results measure it: points and average performances for the main rankings and the profile, and
// the series tournaments of the series status. Lesson practice deals do not count. Read from the
// totals kept beside the games (LocalStandingTotals), so it always agrees with them.
struct LocalPlayerStanding {
    // A deal earns the hundredths of the field it beats: 0 to 100 points.
    static constexpr double kPointsPerDeal = 100;
    static constexpr qint64 kSeriesCategory = 8;

    qint64 deals = 0;
    double points = 0;
    // Match points as a percentage, IMPs per deal.
    double averageMP = 0;
    double averageIMP = 0;
    // The series tournaments of the current period and their mean result (a fraction).
    qint64 seriesTournaments = 0;
    double seriesResult = 0;
    // The periods the player played series tournaments in, oldest first, as "S07-2" (the series
    // and how many periods in it); empty before the first one.
    QString seriesHistory;

    bool ranked() const { return deals > 0; }
    bool seriesRanked() const { return seriesTournaments > 0; }

    static LocalPlayerStanding of(const LocalServerState& state, qint64 playerID,
                                  const QDateTime& now = QDateTime::currentDateTimeUtc());
    // A period of the series: the calendar month, as yyyymm.
    static int periodOf(const QDateTime& date) {
        const QDate day = date.toUTC().date();
        return day.year() * 100 + day.month();
    }

    // The ranking fields of "getPlayer": points and averages with their ranks in the main rankings,
    // and the series status as the series ranking gives it (LocalSeriesRanking).
    QJsonObject recordFields(const QJsonObject& seriesStatus, const LocalMainPlace& byPoints,
                             const LocalMainPlace& byPerformance) const;
};

} // namespace qv::local
