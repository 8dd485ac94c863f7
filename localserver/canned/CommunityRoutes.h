#pragma once

namespace qv::local {

class GameServer;

// Answers of the local server for the message, result and team services: well-formed and empty
// (no rooms, no archives, no team), and true for the actions, so that the screens open.
void installCommunityRoutes(GameServer& server);
// The same without the tournament archives and the player's own chat.
void installCommunityLists(GameServer& server);

} // namespace qv::local
