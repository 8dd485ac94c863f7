#pragma once

namespace qv::local {

class GameServer;

// Answers of the local server for the tournament service's list, badge, duel-list, federation and
// private tournament calls: well-formed and empty, so that the screens open. Starting a game is
// not answered here.
void installPlayRoutes(GameServer& server);

} // namespace qv::local
