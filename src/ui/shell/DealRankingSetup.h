#pragma once

#include "records/Tournament.h"

#include <QString>

#include <optional>

namespace qv {

// How everybody played one deal of a tournament, opened on its players' or its contracts' tab.
struct DealRankingSetup {
    TournamentPtr tournament;
    std::optional<QString> dealID;
    bool defaultToContracts = false;
    bool defaultToPlayers = false;
};

} // namespace qv
