#pragma once

namespace qv::test {

class TestGameServer;

// Answers of the local server for the game starts, replays, duel histories and partner-training
// challenges: a table with three robots and the player in the South seat, one duel history.
void installSessionExtraRoutes(TestGameServer& server);

} // namespace qv::test
