#pragma once

#include <QtGlobal>

#include <functional>
#include <optional>

namespace qv {

class ConventionManager;

// What the bridge records need of the signed-in player. The session installs the hooks when it
// starts; until then (and in tests that reset them) nobody is signed in.
class SessionInfo {
public:
    struct Hooks {
        // The signed-in player's id, absent while nobody is signed in.
        std::function<std::optional<qint64>()> playerID;
        // Stores the signed-in player's count of played deals; false when nobody is signed in.
        std::function<bool(qint64)> setNbDealPlayed;
        // The conventions catalogue the session plays with, as it is now.
        std::function<ConventionManager&()> conventions;
    };

    static void install(Hooks hooks);
    static void reset();

    static std::optional<qint64> playerID();
    static bool setNbDealPlayed(qint64 count);
    // The process-wide catalogue while no session says otherwise.
    static ConventionManager& conventions();
};

} // namespace qv
