#pragma once

namespace qv::test {

class TestGameServer;

// Answers of the local server for the game starts, replays, duel histories, partner-training
// challenges and the federation and club of the player: a table with three robots and the player
// in the South seat, one duel history, no federation and no club.
void installSessionExtraRoutes(TestGameServer& server);

} // namespace qv::test
