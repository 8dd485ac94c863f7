#pragma once

namespace qv::local {

class GameServer;

// Answers of the local server for the game starts, replays, duel histories and partner-training
// challenges: a table with three robots and the player in the South seat, one duel history.
void installSessionExtraRoutes(GameServer& server);
// The two halves: the table starts, and the duels and challenges.
void installTableStarts(GameServer& server);
void installDuelRoutes(GameServer& server);

} // namespace qv::local
