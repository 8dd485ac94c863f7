#pragma once

#include "records/QVQuaPlayer.h"

namespace qv {

// The player whose duels, opponent by opponent, a duels list shows.
struct PlayerDuelsSetup {
    QVQuaPlayerPtr player;
};

} // namespace qv
