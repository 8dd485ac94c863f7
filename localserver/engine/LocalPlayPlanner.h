#pragma once

#include "model/Card.h"
#include "model/Deal.h"

namespace qv::local {

// The declaring side's card in the late play, planned as a player would: the cards it cannot see
// dealt at random among the two defenders as the table allows (each one's number of cards, the
// suits he has shown out of), each card it may play searched exactly on every such deal, and the
// one that takes most tricks over them kept. The draws are seeded by the cards played, so a
// position always gets the same card; the search stops at a fixed number of positions, and the
// deals searched by then decide.
class LocalPlayPlanner {
public:
    // The card to play, or null when the play is too long to search or the search cannot settle it
    // within its limit. `usual` is kept when it does as well as the best.
    static CardPtr chooseCard(const Deal& deal, const CardPtr& usual);
};

} // namespace qv::local
