#pragma once

#include "records/Team.h"
#include "records/TeamChampionshipData.h"

#include <QString>

namespace qv {

// The page of one team of the championship: by its ID, or the team itself when the opener has it.
struct TeamPageSetup {
    QString teamID;
    TeamPtr team;
    TeamChampionshipDataPtr teamData;
    bool dontShowJoin = false;
};

} // namespace qv
