#pragma once

#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

namespace qv::local {

class LocalServerState;
class GameServer;

// The main rankings of the result service: "getMainRanking" ranks 480 generated players (60
// countries for "COUNTRY"), pages them by "offset" and "nbMaxResult", and answers offset -1 with the
// page that holds the player. In the points and performance rankings of the current period the
// signed-in player stands where his own games place him among the generated players
// (LocalPlayerStanding; a value set in the account's `ranking` wins), and is not ranked before his
// first deal; no other ranking ranks him. "FRIENDS" ranks the player and the accounts he is friends
// with or follows, by the same values.
// `welcome` gives the caller what a new player finds before his place is read.
void installLocalRankingRoutes(GameServer& server, LocalServerState& state,
                               std::function<void(qint64 playerID)> welcome = {});

// The players of the main rankings.
inline constexpr qint64 kLocalRankedPlayers = 480;

// The rank a value earns among `count` players of the ranking type: one more than the generated
// players above it.
qint64 localRankOf(const QString& type, double value, qint64 count);

// Where a page puts the player: by `value` in the points and performance rankings of the current
// period; unranked without one and in every other ranking.
struct LocalRankingPlace {
    std::optional<double> value;
};
// The generated players of a ranking of that many, in rank order.
QJsonArray localGeneratedRanking(const QString& type, qint64 count);
// The whole answer of one page of a generated ranking; the player has the id given.
// The country ranking's own row is the player's country's (none without a country).
// Exposed for the benchmarks and for tests that need a page without a server.
QJsonObject localRankingPage(const QString& type, const QString& options, qint64 offset, qint64 nbMax,
                             qint64 playerID, const QString& pseudo, const QString& countryCode = {},
                             qint64 players = kLocalRankedPlayers, const LocalRankingPlace& place = {});

} // namespace qv::local
