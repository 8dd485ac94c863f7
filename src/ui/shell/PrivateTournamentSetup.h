#pragma once

#include "records/PrivateTournamentData.h"

namespace qv {

// The detail screen of one private tournament: the answer of the read call that opened it. It keeps
// no password; its own reloads ask with an empty one.
struct PrivateTournamentSetup {
    PrivateTournamentDataPtr data;
};

} // namespace qv
