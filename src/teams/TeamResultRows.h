#pragma once

#include "records/PeriodResult.h"
#include "records/TeamChampionshipData.h"
#include "records/TeamPeriod.h"
#include "records/TourResult.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qv {

// What the results screen of one team shows, apart from its widgets: the rows, the texts of a
// result line, the selector's title and choices, and where its rankings button leads.
class TeamResultRows {
public:
    TeamResultRows() = delete;

    static constexpr int kHeaderHeight = 38;
    static constexpr int kRowHeight = 60;
    static inline const QString kDownArrow = QStringLiteral("\u25BC");

    // Header and one row per result; header and the "no result" line without results.
    static int rowCount(const std::optional<qsizetype>& results);
    static int rowHeight(int row) { return row == 0 ? kHeaderHeight : kRowHeight; }

    // The texts of one line; a field a mode does not write stays none.
    struct Line {
        bool team = false;
        QString name;
        QString result;
        QString rank;
        QString points;
        std::optional<QString> group;
        std::optional<QString> playedDeals;
        std::optional<QString> playedTour;
        bool operator==(const Line&) const = default;
    };
    static Line tourLine(const TourResult& result, const QString& teamName);
    static Line periodLine(const PeriodResult& result, const QString& teamName);
    // Rank and count joined by " / ", "-" for an unranked -1.
    static QString rankText(qint64 rank, qint64 count);

    // The header's legend keys of each column: result, rank, points, group.
    static QStringList legendKeys(bool tourMode);

    // The selector's title: "<period> - <tour n> ▼" or "<period> - Recap  ▼"; empty without what it
    // names.
    static QString selectorTitle(const TeamPeriod* period, const std::optional<qint64>& tourID,
                                 const std::optional<QString>& periodID);
    // The display name of a bare period identifier.
    static QString periodName(const QString& periodID);

    struct Choice {
        QString title;
        std::optional<qint64> tourID;    // none: a recap
        std::optional<QString> periodID; // the recap's period; none keeps the shown one
        bool operator==(const Choice&) const = default;
    };
    // The previous period's recap (two periods or more listed), the tours played, the current recap.
    static QList<Choice> choices(const TeamPeriod& period, const TeamChampionshipData* data);

    // "myTeamResults" for the session's own team, else "teamResults".
    static QString titleKey(const TeamChampionshipData* data, const std::optional<QString>& teamID);

    // The rankings the button opens: the own team's division (or "D01") on the current period.
    struct RankingOpening {
        QString division;
        QString periodID;
        QStringList periodIDs;
        QString currentPeriod;
        bool operator==(const RankingOpening&) const = default;
    };
    static std::optional<RankingOpening> rankingOpening(const TeamChampionshipData* data);
};

} // namespace qv
