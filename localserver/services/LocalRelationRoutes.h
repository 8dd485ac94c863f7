#pragma once

#include "services/LocalPlayers.h"

namespace qv::local {

class GameServer;
class LocalServerState;

// Players and the relations between them, from the state's relation store: "getPlayer" from the
// caller's side, "setLink" through the store's steps with a CHANGE_LINK event to the other player,
// and "getLinkedPlayersLight". `seeded` gives player records set up beside the accounts (tests'
// friends), listed after the store's and found by "getPlayer".
void installLocalRelationRoutes(GameServer& server, LocalServerState& state, SeededPlayers seeded);

} // namespace qv::local
