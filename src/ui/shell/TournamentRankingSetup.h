#pragma once

#include "records/Tournament.h"

namespace qv {

// The ranking of one tournament.
struct TournamentRankingSetup {
    TournamentPtr tournament;
    qint64 categoryID = -1;
};

} // namespace qv
