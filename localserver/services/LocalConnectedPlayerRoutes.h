#pragma once

#include <QJsonObject>
#include <QObject>

namespace qv::local {

class GameServer;
class LocalServerState;

// Who is connected and where the players come from, over the local accounts and the roster's
// robots: "getConnectedPlayers" {"serie", "countryCode", "myFriends", "offset", "nbMax"} and
// "getListCountryPlayer", read from the sessions online and the accounts' count by country, never
// from every account.
class LocalConnectedPlayerRoutes : public QObject {
public:
    LocalConnectedPlayerRoutes(GameServer& server, LocalServerState& state);
};

// The community counters of the context: "nbPlayerConnected", "nbCountryCode", "nbActivePlayers",
// "nbDuelCommunity".
void addCommunityCounters(LocalServerState& state, QJsonObject& context);

} // namespace qv::local
