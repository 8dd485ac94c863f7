/*
 * Registers canned answers that let a client start games and duels without a real opponent. The
 * table starts are built once, at installation, from a list of service, end point and category, so
 * calling the same one twice gives the same ids. Only requestDuel looks at the request, to name
 * the opponent it was sent. Nothing is remembered between calls.
 */
#include "canned/SessionExtraRoutes.h"

#include "core/GameServer.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

namespace qv::local {

namespace {

const QString kTournament = QStringLiteral("tournament");

// One shape for a player wherever it appears: at the four seats of a table and as the opponent in
// a duel history.
QJsonObject seat(qint64 id, const char* pseudo, qint64 type) {
    return QJsonObject{{"playerID", id}, {"pseudo", pseudo}, {"type", type}, {"playerStatus", 0}};
}

// A new one-deal tournament of the category at a table of robots.
QJsonObject tableTournament(qint64 category, const QString& tournamentID) {
    // The robots' ids must differ from each other and from South's fixed id of 1, so that a seat
    // can be found by its player.
    const QJsonObject table{{"playerNorth", seat(900001, "Robot North", 1)},
                            {"playerEast", seat(900002, "Robot East", 1)},
                            {"playerSouth", seat(1, "You", 0)},
                            {"playerWest", seat(900003, "Robot West", 1)}};
    // countDeal has to agree with the length of arrayDealIDstr. Both ids are derived from the
    // tournament's: "local-replay" has the deal "local-replay-1" and the game "local-replay-G".
    const QJsonObject tournament{
        {"tourIDstr", tournamentID},
        {"categoryID", category},
        {"countDeal", 1},
        {"resultType", 1},
        {"arrayDealIDstr", QJsonArray{QString(tournamentID + QStringLiteral("-1"))}}};
    return QJsonObject{
        {"tableTournament", QJsonObject{{"table", table},
                                        {"tournament", tournament},
                                        {"gameIDstr", QString(tournamentID + QStringLiteral("-G"))},
                                        {"conventionProfil", 5},
                                        {"nbPlayedDeals", 0},
                                        {"replayEnabled", true}}}};
}

// The duel and its tournament are named after the opponent, so asking again for the same one gives
// the same ids: 900004 gives "duel-900004" and "duel-tour-900004".
QJsonObject duelHistory(qint64 opponent, qint64 status) {
    return QJsonObject{
        {"duelHistory", QJsonObject{{"player2", seat(opponent, "Robot Duel", 0)},
                                    {"status", status},
                                    {"resetRequest", 0},
                                    {"playerDuelIDstr", QStringLiteral("duel-%1").arg(opponent)},
                                    {"tourIDstr", QStringLiteral("duel-tour-%1").arg(opponent)}}}};
}

} // namespace

void installSessionExtraRoutes(GameServer& server) {
    installTableStarts(server);
    installDuelRoutes(server);
}

void installTableStarts(GameServer& server) {
    const struct {
        const char* service;
        const char* endPoint;
        qint64 category;
    } starts[] = {{"tournament", "playTournamentSerie2", 8},
                  {"tournament", "playTournamentTraining", 1},
                  {"tournament", "playTournamentTimezone", 6},
                  {"tournament", "playTournamentCommented", 9},
                  {"tournament", "playTournamentDuel", 5},
                  {"tournament", "playSerieTopChallengeTournament", 10},
                  {"tournament", "playSerieEasyChallengeTournament", 29},
                  {"tournament", "playTournamentFederation", 11},
                  {"tournament", "playPrivateTournament", 15},
                  {"tournament", "playLearningTournament", 22},
                  {"tournament", "playTournamentTrainingPartner", 7},
                  {"team", "playTournament", 12},
                  {"game", "replay", 8}};
    // The tournament id comes from the end point alone, as in "local-playTournamentSerie2". A new
    // row that repeats an end point under another service would therefore share its ids.
    for (const auto& start : starts)
        server.addDefaultRoute(
            QString::fromLatin1(start.service), QString::fromLatin1(start.endPoint),
            ScriptedAnswer::data(tableTournament(
                start.category, QStringLiteral("local-%1").arg(QLatin1String(start.endPoint)))));
    server.addDefaultRoute(QStringLiteral("game"), QStringLiteral("startGame"),
                           ScriptedAnswer::data(QJsonObject{{"result", true}}));
}

void installDuelRoutes(GameServer& server) {
    // Needs a handler because the opponent comes from the request's body; without a playerID it
    // reads as 0 and the duel is "duel-0". The status is 2 here and 1 in the three answers below.
    server.addDefaultRoute(kTournament, QStringLiteral("requestDuel"), [](const RecordedRequest& r) {
        return ScriptedAnswer::data(duelHistory(r.json().value("playerID").toInteger(), 2));
    });
    // These answer with the same robot, 900004, whatever opponent the request names.
    for (const char* endPoint : {"answerDuelRequest", "answerDuelReset", "resetDuelHistory"})
        server.addDefaultRoute(kTournament, QString::fromLatin1(endPoint),
                               ScriptedAnswer::data(duelHistory(900004, 1)));
}

} // namespace qv::local
