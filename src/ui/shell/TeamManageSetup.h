#pragma once

#include "records/Team.h"
#include "records/TeamChampionshipData.h"

namespace qv {

// The captain's screen of the team.
struct TeamManageSetup {
    TeamPtr team;
    TeamChampionshipDataPtr data;
};

} // namespace qv
