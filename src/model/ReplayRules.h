#pragma once

#include "model/Contract.h"

#include <QtGlobal>

#include <optional>

namespace qv {

// What a finished deal can be played again from, for every screen that offers to replay one.
class ReplayRules {
public:
    ReplayRules() = delete;

    static constexpr qint64 kForfeitScore = -32000;

    // The card play alone is replayed from the player's own auction, so only a deal bid to a
    // contract has one: a forfeit (the forfeit score, or no contract) kept no auction, and a
    // passed deal had no card play.
    static bool canReplayCardsOnly(const std::optional<Contract>& contract, qint64 score);
};

} // namespace qv
