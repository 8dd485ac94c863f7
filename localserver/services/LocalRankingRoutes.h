#pragma once

#include <QJsonObject>
#include <QString>

namespace qv::local {

class LocalServerState;
class GameServer;

// The main rankings of the result service: "getMainRanking" ranks 480 generated players with the
// signed-in player 173rd (a dozen friends with "FRIENDS", 60 countries for "COUNTRY"), pages them by
// "offset" and "nbMaxResult", and answers offset -1 with the page that holds the player. The
// player's country ranks as "DE".
void installLocalRankingRoutes(GameServer& server, LocalServerState& state);

// The whole answer of one page of a generated ranking; the player ranked 173rd has the id given.
// The country ranking's own row is the player's country's (none without a country).
// Exposed for the benchmarks and for tests that need a page without a server.
QJsonObject localRankingPage(const QString& type, const QString& options, qint64 offset, qint64 nbMax,
                             qint64 playerID, const QString& pseudo, const QString& countryCode = {},
                             qint64 players = 480);

} // namespace qv::local
