#pragma once

#include "records/QVTVDeal.h"
#include "records/QVTVGameEvent.h"

#include <QString>

#include <memory>
#include <optional>

namespace qv {

class GameState;
using GameStatePtr = std::shared_ptr<GameState>;

// The state of a broadcast table at one step: the deal, the board's message and the last applied step
// that navigation starts from.
class GameState {
public:
    QVTVDealPtr deal;
    // Already localised.
    std::optional<QString> message;
    // The last applied BID, CARD, CLAIM, CONTRACT, TRICK or REFEREEING step.
    QVTVGameEventPtr lastStepEvent;
};

} // namespace qv
