#pragma once

#include "records/QVQuaPlayer.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace qv {

// The value texts of the profile blocks, worked out from the player record without widgets. The
// rank part comes from the page's rank text, handed in so that these stay free of the locale's
// ordinal rules.
class ProfileBlockTexts {
public:
    ProfileBlockTexts() = delete;

    using RankText = std::function<QString(qint64 rank, qint64 playerCount)>;

    // "1234 points  -  3rd / 500"; "0 point"; no rank part when the rank or the count is 0.
    static QString pointsText(qint64 points, qint64 rank, qint64 playerCount, const RankText& rankText);
    // "54.50% / +0.25 IMP" and the same rank part.
    static QString performanceText(double mp, double imp, qint64 rank, qint64 playerCount,
                                   const RankText& rankText);

    // The team line. Without a team (ID or name missing) the title and value say so and the badge
    // shows "icon-no-team"; a team without division shows "notif-teams".
    struct TeamLine {
        bool hasTeam = false;
        QString title;
        QString value;
        // The division the badge shows, or none when it shows `image`.
        std::optional<QString> division;
        QString image;
    };
    static TeamLine teamLine(const QVQuaPlayer& player, const RankText& rankText);

    // The series name; with a rank, "  -  ", the result as a percentage, "  -  " and the rank text.
    // Empty without status or series.
    static QString currentSerieText(const SeriesStatus* status, const RankText& rankText);
    // "bestResultInSeries" with the ordinal of the best rank and the lower-cased series name; "-"
    // without a best series.
    static QString bestSerieText(const std::optional<QString>& serieBest, const QString& ordinalRank);

    // "03/2014".
    static QString memberSince(const QDateTime& date);

    static inline const QString kSeparator = QStringLiteral("  -  ");
};

} // namespace qv
