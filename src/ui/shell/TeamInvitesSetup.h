#pragma once

#include "records/TeamChampionshipData.h"

namespace qv {

// The invitations a player received, or the requests a captain's team received.
struct TeamInvitesSetup {
    bool listForPlayer = true;
    TeamChampionshipDataPtr data;
};

} // namespace qv
