/*
 * Refuses a card-play replay unless score and contract both allow it.
 */
#include "model/ReplayRules.h"

namespace qv {

bool ReplayRules::canReplayCardsOnly(const std::optional<Contract>& contract, qint64 score) {
    // Presence is tested before the dereferences, which are undefined on an empty optional.
    return score != kForfeitScore && contract && contract->isValid() && !contract->isPass();
}

} // namespace qv
