#pragma once

#include "model/Deal.h"
#include "model/GamePlayer.h"
#include "model/Table.h"
#include "records/Tournament.h"

#include <QString>

namespace qv {

// The end of a partner-training deal: the deal just played, its tournament and table, the game
// and the partner.
struct PerPairEndDealSetup {
    DealPtr deal;
    TournamentPtr tournament;
    TablePtr table;
    QString gameID;
    GamePlayerPtr partner;
};

} // namespace qv
