/*
 * Answers the avatar views' questions from the shared core at the moment they are asked and keeps
 * no state of its own. An empty host, a player that is not found and a missing signed-in player
 * all become nullopt.
 */
#include "ui/shell/SessionPlayerDirectory.h"

#include "records/PlayerInfo.h"
#include "records/QVPlayerLight.h"
#include "server/CoreServer.h"
#include "session/QVCore.h"
#include "session/SessionPlayers.h"

namespace qv {

std::optional<QString> SessionPlayerDirectory::currentServerHost() const {
    const QString host = QVCore::sharedCore().coreServer().server().host();
    if (host.isEmpty())
        return std::nullopt;
    return host;
}

std::optional<PlayerDirectory::Record> SessionPlayerDirectory::playerRecord(qint64 playerID) const {
    // Null is kept apart from a player whose flags are all false.
    const QVPlayerLightPtr player = QVCore::sharedCore().players().getPlayerWithID(playerID);
    if (!player)
        return std::nullopt;
    return Record{player->connected(), player->pendingFriendShip(), player->isRequestingFriendShip(),
                  player->hasPerPairBadge()};
}

std::optional<qint64> SessionPlayerDirectory::signedInPlayerID() const {
    const PlayerInfoPtr player = QVCore::sharedCore().player();
    if (!player)
        return std::nullopt;
    return player->playerID();
}

} // namespace qv
