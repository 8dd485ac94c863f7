#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace qv {

// What the avatar views read of the session's players and of the current server. The session
// installs it; without one, no player has a record and there is no current server.
class PlayerDirectory {
public:
    struct Record {
        bool connected = false;
        bool pendingFriendShip = false;
        bool isRequestingFriendShip = false;
        bool hasPerPairBadge = false;
    };

    virtual ~PlayerDirectory() = default;

    // Host name of the current target server, none when no server is selected.
    virtual std::optional<QString> currentServerHost() const = 0;
    // The players cache's record of the player, none when it holds none.
    virtual std::optional<Record> playerRecord(qint64 playerID) const = 0;
    // The signed-in player, none while nobody is signed in.
    virtual std::optional<qint64> signedInPlayerID() const { return std::nullopt; }
    // The signed-in player's two-letter country code, none when unknown.
    virtual std::optional<QString> signedInCountryCode() const { return std::nullopt; }

    static void install(std::shared_ptr<PlayerDirectory> directory);
    static std::shared_ptr<PlayerDirectory> installed();
};

} // namespace qv
