#pragma once

#include <QObject>

namespace qv::local {

class GameServer;
class LocalServerState;

// The player service's search and suggestions over the local accounts and the robots of the
// roster, as the caller's relations see them: "searchPlayer" {"pattern", "type"} and
// "getSuggestedPlayers".
class LocalPlayerSearchRoutes : public QObject {
public:
    LocalPlayerSearchRoutes(GameServer& server, LocalServerState& state);
};

} // namespace qv::local
