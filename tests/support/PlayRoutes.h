#pragma once

namespace qv::test {

class TestGameServer;

// Answers of the local server for the tournament service's list, badge, duel-list, federation and
// private tournament calls: well-formed and empty, so that the screens open. Starting a game is
// not answered here.
void installPlayRoutes(TestGameServer& server);

} // namespace qv::test
