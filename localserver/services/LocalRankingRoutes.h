#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace qv::local {

class LocalServerState;
class GameServer;

// The main rankings of the result service: "getMainRanking" ranks 480 generated players (60
// countries for "COUNTRY"), pages them by "offset" and "nbMaxResult", and answers offset -1 with the
// page that holds the player. The points and performance rankings of the current period hold the
// installation's accounts too, each where his own games place him among the generated players and
// the other accounts (LocalPlayerStanding; a value set in the account's `ranking` wins), from his
// first deal on: one ranking, the same whoever asks; players level on a value share a rank. Every
// other ranking is the generated players'.
// "FRIENDS" ranks the player and the players he is friends with or follows, by the same values;
// "COUNTRY" (in a ranking of players) the players of his profile's country, none when he has none.
class LocalRankingRoutes : public QObject {
public:
    LocalRankingRoutes(GameServer& server, LocalServerState& state);
};

// The generated players of the main rankings.
inline constexpr qint64 kLocalRankedPlayers = 480;
// Their ids follow it, far above the local accounts' ids so that none takes a real one's.
inline constexpr qint64 kLocalGeneratedBase = 9000000;

// An account in the points or performance ranking of the current period, or in a duels' ranking.
struct LocalRankedAccount {
    qint64 playerID = 0;
    double value = 0;
    QString pseudo;
    QString countryCode;
    bool avatar = false;
    bool connected = false;
};
// The accounts with a place in that ranking, in rank order; none for the other rankings. The options
// choose a duels' ranking's period.
QList<LocalRankedAccount> localRankedAccounts(LocalServerState& state, const QString& type,
                                              const QString& options = {});

// An account's or a generated player's rank in the points or performance ranking of the current
// period and how many it ranks; both 0 for an account before his first deal.
struct LocalMainPlace {
    qint64 rank = 0;
    qint64 players = 0;
};
LocalMainPlace localMainPlace(LocalServerState& state, const QString& type, qint64 playerID);

// The generated players of a ranking of that many, in rank order.
QJsonArray localGeneratedRanking(const QString& type, qint64 count);
// The player record of a generated player of the main rankings, with his points, performance, deals
// played and series, as his ranking rows show them; none for any other id.
std::optional<QJsonObject> localGeneratedPlayer(qint64 playerID);
// What every list and profile says of a player the rankings make up, a main ranking's or a series
// ranking's: one reading of his figures, so that his rows, his profile and his friends' lists agree.
// None for any other id.
struct LocalMadeUpFigures {
    // In the main rankings, at the rank of his seed; a series ranking's player stands in none.
    bool ranked = false;
    double points = 0;
    // A fraction, as the performance ranking's rows hold it.
    double performance = 0;
    // All against the robot: the duels ranking counts his wins, the ranking against the robot too.
    qint64 duelWins = 0;
    qint64 duelDraws = 0;
    qint64 duelLosses = 0;
};
std::optional<LocalMadeUpFigures> localMadeUpFigures(qint64 playerID);
// The whole answer of one page of a ranking with those accounts placed in it (points and
// performance of the current period, the duels' rankings); the asking player has the id given. The country
// ranking's own row is the player's country's (none without a country).
QJsonObject localRankingPage(const QString& type, const QString& options, qint64 offset, qint64 nbMax,
                             qint64 playerID, const QString& pseudo, const QString& countryCode = {},
                             const QList<LocalRankedAccount>& accounts = {});

} // namespace qv::local
