/*
 * Registers default routes for calls of the tournament service, most of them with a fixed answer
 * built at install time. Two routes are handlers instead, because their answer depends on the
 * moment of the call or on what the request says. No route keeps anything, so an action that
 * answers true does not change what the lists return afterwards.
 */
#include "canned/PlayRoutes.h"

#include "core/GameServer.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

namespace qv::local {

namespace {
const QString kTournament = QStringLiteral("tournament");
} // namespace

void installPlayRoutes(GameServer& server) {
    auto data = [&server](const char* endPoint, const QJsonObject& answer) {
        server.addDefaultRoute(kTournament, QString::fromLatin1(endPoint), ScriptedAnswer::data(answer));
    };

    // The outer array holds two empty lists, not none, so a reader can index both.
    data("getTimezoneTournaments", {{"tournaments", QJsonArray{QJsonArray(), QJsonArray()}}});
    data("getTournamentBadges", {{"tournamentBadges", QJsonObject()}});
    data("listAuthorComments", {{"authors", QJsonArray()}});
    data("getDuels", {{"offset", 0}, {"totalSize", 0}, {"results", QJsonArray()}});
    data("getFederationSummary", {{"tournaments", QJsonArray()}});
    data("getPrivateTournamentSummary", {{"tournaments", QJsonArray()},
                                         {"nbPlayerTournaments", 0},
                                         {"nbTotalTournaments", 0},
                                         {"tournamentCreationAllowed", true},
                                         {"tournamentsTotalSize", 0},
                                         {"nbTotalUnreadMessages", 0},
                                         {"nbTournamentPerPlayer", 5}});
    data("listPrivateTournaments", {{"results", QJsonArray()}, {"offset", 0}, {"totalSize", 0}});
    data("getPlayerPrivateTournamentProperties", {{"properties", QJsonArray()}});

    for (const char* endPoint :
         {"removePlayerFromDuelList", "setFederationSettings", "setPrivateTournamentFavorite",
          "removePrivateTournamentProperties", "changePasswordPrivateTournament"})
        data(endPoint, {{"result", true}});

    // A handler, since a fixed answer would freeze the expiry at install time. The end is 5 * 60 *
    // 1000 = 300000 ms after the call: a call at 1000000 answers 1300000.
    server.addDefaultRoute(kTournament, QStringLiteral("setMatchMakingEnabled"), [](const RecordedRequest&) {
        const qint64 end = QDateTime::currentMSecsSinceEpoch() + 5 * 60 * 1000;
        return ScriptedAnswer::data(QJsonObject{{"dateExpiration", end}});
    });
    // The count follows the request alone: register true gives 1, and false, a missing key or a
    // value that is not a boolean gives 0.
    server.addDefaultRoute(
        kTournament, QStringLiteral("registerTournamentFederation"), [](const RecordedRequest& r) {
            const bool registered = r.json().value("register").toBool();
            return ScriptedAnswer::data(
                QJsonObject{{"result", true}, {"nbPlayersRegistered", registered ? 1 : 0}});
        });
}

} // namespace qv::local
