#pragma once

#include "records/PrivateTournamentsData.h"

namespace qv {

// The player's own private tournaments: the home's current summary.
struct PrivateTournamentsSetup {
    PrivateTournamentsDataPtr data;
};

} // namespace qv
