#pragma once

#include "model/GamePlayer.h"

namespace qv {

// The partner-training invitation: the partner invited, as a table player.
struct PerPairSettingSetup {
    GamePlayerPtr player;
};

} // namespace qv
