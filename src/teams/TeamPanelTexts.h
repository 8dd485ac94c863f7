#pragma once

#include "records/Team.h"
#include "records/TeamChampionshipData.h"

#include <QString>

#include <optional>

namespace qv {

// What the championship panels show, apart from their widgets.
class TeamPanelTexts {
public:
    TeamPanelTexts() = delete;

    // "- / 1250" without grouping for an unranked team (-1), else "3 / 1,250" grouped by the locale.
    static QString rankText(qint64 rank, qint64 divisionNbTeam);

    // A team's member count in the team search: with its friends when it has any.
    static QString membersText(qint64 nbPlayers, qint64 nbFriends);

    // The member panel: blank before the championship starts or without a division.
    struct MemberHeader {
        QString division;    // the badge's code
        QString countryCode; // the flag
        bool full = false;
        QString divisionTitle;
        std::optional<QString> periodLabel; // none keeps the label's text
        QString rank;
        QString points;
        bool trendDivisionShown = false;
        QString trendDivision;
        bool trendShown = false;
        int trend = 0;
        bool noTrendShown = true;
        int trendCenterX = 0;
        int trendDivisionCenterX = 0;
        bool operator==(const MemberHeader&) const = default;
    };
    // None without a team: the panel then keeps what it shows.
    static std::optional<MemberHeader> memberHeader(const TeamChampionshipData& data);
};

} // namespace qv
