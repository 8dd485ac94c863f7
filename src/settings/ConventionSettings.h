#pragma once

namespace qv {

class ConventionManager;

// The session's convention manager and the one way the convention screens save the player's
// settings, which carry that manager's profiles and digits.
class ConventionSettings {
public:
    ConventionSettings() = delete;

    static ConventionManager& sharedManager();
    // Sends the player's settings in their text form; false (and nothing sent) without a player.
    static bool save();
};

} // namespace qv
