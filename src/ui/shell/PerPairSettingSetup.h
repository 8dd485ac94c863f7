#pragma once

#include "model/GamePlayer.h"
#include "records/CreateChallengeResult.h"
#include "records/DealSettings.h"

#include <optional>

namespace qv {

// The partner-training invitation screen. `player` is the partner (required). Without `settings`
// the screen starts from fresh criteria and the player's own conventions. With `showWaiting` and
// `createChallenge` it opens waiting for the partner's answer to that challenge.
struct PerPairSettingSetup {
    GamePlayerPtr player;
    DealSettingsPtr settings;
    bool showWaiting = false;
    std::optional<CreateChallengeResult> createChallenge;
};

} // namespace qv
