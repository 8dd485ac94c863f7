#pragma once

#include <QJsonObject>
#include <QString>

#include <functional>

namespace qv::local {

class LocalServerState;
class GameServer;

// The rankings of one deal and of one tournament, over the players of the shared ranking
// generator, and the deal report page:
// - "getResultForDeal": refused for a deal the player has not finished; otherwise 250 players (12 followed
// ones with "followed"), each with a contract, lead,
//   tricks and score of the deal, one forfeit (score -32000), ranked by score with match points; or
//   the same field grouped by contract and score with "nbPlayerSameGame". The attributes carry the
//   player's position in the page ("IndexResultPlayer") and contract ("PlayerContract"). The
//   player's own row is the game played at the local tables when there is one.
// - "getResultForTournament": refused for a tournament the player does not know (`known`); otherwise
//   300 players (12 followed), every seventh not finished; "orderFinished"
//   ranks the finished ones only; "resultPlayer" is the player's own row.
// - "viewGameForDealScoreAndContract": the finished local game of that deal, score and contract.
// - POST ".../dealsReporting/": the report as an HTML page; a report without its deal is answered
//   with a 500 page.
// Offset -1 asks for the page that holds the player, answered with its real offset.
// Answers the POST of the deal reports.
struct RecordedRequest;
using TournamentCheck = std::function<bool(const RecordedRequest& request, const QString& tournamentID)>;
void installLocalDealRankingRoutes(GameServer& server, LocalServerState& state, TournamentCheck known);

// One page of the deal ranking; exposed for tests without a server.
QJsonObject localDealRankingPage(const QString& dealID, qint64 offset, qint64 nbMax, bool groupByContract,
                                 bool followed, qint64 playerID, const QString& pseudo,
                                 const QJsonObject& ownGame = {});
// One page of the tournament ranking for a tournament of dealCount deals in the category.
QJsonObject localTournamentRankingPage(qint64 categoryID, qint64 dealCount, qint64 offset, qint64 nbMax,
                                       bool followed, bool orderFinished, qint64 playerID,
                                       const QString& pseudo, qint64 playedByPlayer);

} // namespace qv::local
