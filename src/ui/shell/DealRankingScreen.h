#pragma once

#include "records/Tournament.h"

#include <QString>

#include <optional>

namespace qv {

// The deal ranking screen's opening properties, for the screens that open it by its ScreenFactory
// name.
class DealRankingScreen {
public:
    static inline const QString kScreenClass = QStringLiteral("QVXDealRankingViewController");

    virtual ~DealRankingScreen() = default;
    virtual void setTournament(const TournamentPtr& tournament) = 0;
    virtual void setDealID(const std::optional<QString>& dealID) = 0;
    virtual void setDefaultToContracts(bool contracts) = 0;
    virtual void setDefaultToPlayers(bool players) = 0;
};

} // namespace qv
