#pragma once

namespace qv::local {

class GameServer;
class LocalServerState;

// Players and the relations between them, from the state's relation store: "getPlayer" from the
// caller's side, "setLink" through the store's steps with a CHANGE_LINK event to the other player,
// and "getLinkedPlayersLight".
void installLocalRelationRoutes(GameServer& server, LocalServerState& state);

} // namespace qv::local
