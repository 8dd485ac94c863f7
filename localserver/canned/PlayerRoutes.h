#pragma once

#include <QJsonArray>

namespace qv::local {

class GameServer;

// The robots that stand in for other players in searches and lists.
QJsonArray localRoster();

// Answers of the local server for the player service: other players from a small roster, relations
// echoed back, empty pages, true for the account actions, and the player record as the calls
// change it, kept per session. The record carries only what the calls gave it: the player's id and
// nickname come from the sign-in answer, which this server does not repeat.
void installPlayerRoutes(GameServer& server);

} // namespace qv::local
