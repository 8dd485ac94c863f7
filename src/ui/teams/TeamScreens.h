#pragma once

#include "records/TeamChampionshipData.h"
#include "records/TeamPeriod.h"
#include "ui/shell/TeamPageSetup.h"
#include "ui/shell/TeamRankingSetup.h"
#include "ui/shell/TeamTourSetup.h"

#include <QString>

#include <optional>

namespace qv {

// The screens of the team championship by the names the screen factory knows them under, and what
// their openers give them, so that the team screens open one another without including each other.
class TeamScreens {
public:
    TeamScreens() = delete;

    static inline const QString kTeamsHome = QStringLiteral("QVXTeamsHomeViewController");
    static inline const QString kTeamPage = QStringLiteral("QVXTeamViewController");     // TeamPageSetup
    static inline const QString kTeamTour = QStringLiteral("QVXTeamTourViewController"); // TeamTourSetup
    static inline const QString kTeamRanking =
        QStringLiteral("QVXTeamRankingViewController"); // TeamRankingSetup
    static inline const QString kTeamSearch = QStringLiteral("QVXTeamSearchViewController");
    static inline const QString kCreateTeam = QStringLiteral("QVXCreateTeamViewController");
    static inline const QString kTeamInvites = QStringLiteral("QVXTeamInvitesViewController");
    static inline const QString kSearchPlayer = QStringLiteral("QVXTeamSearchPlayerViewController");
    static inline const QString kEditDescription = QStringLiteral("QVXEditTeamDescriptionViewController");
    static inline const QString kTeamManage = QStringLiteral("QVXTeamManageViewController");

    using TeamTourSetup = qv::TeamTourSetup;

    // The screens of this folder; each later team issue adds its own line.
    static void registerScreens();
};

} // namespace qv
