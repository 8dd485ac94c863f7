#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

#include <functional>

namespace qv::local {

class LocalServerState;
class GameServer;

// The rankings of one deal and of one tournament, and the deal report page:
// - "getResultForDeal": refused for a deal the player has not finished; otherwise the deal's field
//   as the deal summaries measure it (every player's first game of the deal and the robots' table,
//   forfeits included), each row with its contract, lead, tricks, score, rank and result; with
//   "followed" only the players the caller follows and the caller; or the same field grouped by
//   contract, declarer, score and lead with "nbPlayerSameGame". The attributes carry the player's
//   position in the page ("IndexResultPlayer") and contract ("PlayerContract").
// - "getResultForTournament": refused for a tournament the player does not know (`known`); a
//   tournament played at the local tables is ranked from its finished games alone
//   (LocalResultRoutes::standings), "orderFinished" ranking those who played every deal, and is empty
//   before its first finished deal; a generated tournament of the book keeps the shared ranking
//   generator's 300 players, every seventh not finished, and never the player himself.
// - "viewGameForDealScoreAndContract": the finished local game of that deal, score and contract.
// - POST ".../dealsReporting/": the report as an HTML page; a report without its deal is answered
//   with a 500 page.
// Offset -1 asks for the page that holds the player, answered with its real offset.
struct RecordedRequest;
// How the caller knows a tournament: not at all, as a generated tournament of his book that the
// local tables never dealt, or as one played at the local tables (his games, a day tournament, a
// private run he owns, may enter or played).
enum class TournamentKnown { unknown, generated, local };
using TournamentCheck =
    std::function<TournamentKnown(const RecordedRequest& request, const QString& tournamentID)>;
class LocalDealRankingRoutes : public QObject {
public:
    LocalDealRankingRoutes(GameServer& server, LocalServerState& state, TournamentCheck known);
};

// One page of the deal ranking over the deal's field.
QJsonObject localDealRankingPage(LocalServerState& state, const QString& dealID, qint64 resultType,
                                 qint64 offset, qint64 nbMax, bool groupByContract, bool followed,
                                 qint64 playerID);
// One page of the ranking of a tournament of dealCount deals played at the local tables. With
// robotsApart (a private tournament's), the robots' table the players are measured against is
// listed last and unranked, and the players are ranked among themselves.
QJsonObject localFieldTournamentRankingPage(LocalServerState& state, const QString& tournamentID,
                                            qint64 resultType, qint64 dealCount, qint64 offset, qint64 nbMax,
                                            bool followed, bool orderFinished, qint64 playerID,
                                            bool robotsApart = false);
// One generated page of the ranking of a tournament of dealCount deals in the category: generated
// players only, none of them followed by the player.
QJsonObject localTournamentRankingPage(qint64 categoryID, qint64 dealCount, qint64 offset, qint64 nbMax,
                                       bool followed, bool orderFinished);

} // namespace qv::local
