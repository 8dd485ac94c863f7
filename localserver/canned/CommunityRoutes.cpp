/*
 * Registers fixed answers for the message, result and team services as default routes, keyed by
 * service and end point name. The JSON is built once, while the install function runs, and
 * requests are not read, so a call gets the same answer whatever calls came before it. The larger
 * install function runs the smaller one first and then adds its own routes, so a server needs just
 * one of the two.
 */
#include "canned/CommunityRoutes.h"

#include "core/GameServer.h"

#include <QJsonArray>
#include <QJsonObject>

namespace qv::local {

void installCommunityRoutes(GameServer& server) {
    installCommunityLists(server);
    // The player's own chat is empty here; the local server keeps a real one.
    const auto answer = [&server](const char* endPoint, const QJsonObject& data) {
        server.addDefaultRoute(QStringLiteral("message"), QString::fromLatin1(endPoint),
                               ScriptedAnswer::data(data));
    };
    answer("getChatroomsForPlayer", {{"offset", 0}, {"totalSize", 0}, {"chatrooms", QJsonArray()}});
    answer("getMessagesForChatroom", {{"offset", 0}, {"totalSize", 0}, {"messages", QJsonArray()}});
    answer("getSuggestedParticipants", {{"players", QJsonArray()}});
    // Nothing is stored behind these calls: after setChatroomName or deleteMessage the chat lists
    // above still come back empty.
    for (const char* endPoint : {"setMessageRead", "deleteMessage", "setChatroomName", "setChatroomImage",
                                 "setAlertsForChatroom", "leaveChatroom"})
        answer(endPoint, {{"result", true}});
    server.addDefaultRoute(
        QStringLiteral("result"), QStringLiteral("getTournamentArchives"),
        ScriptedAnswer::data(QJsonObject{{"offset", 0}, {"totalSize", 0}, {"archives", QJsonArray()}}));
}

void installCommunityLists(GameServer& server) {
    // The server is captured by reference, which holds because the lambda is called only while
    // this function runs; what the route gets is a finished answer.
    const auto answer = [&server](const char* service, const char* endPoint, const QJsonObject& data) {
        server.addDefaultRoute(QString::fromLatin1(service), QString::fromLatin1(endPoint),
                               ScriptedAnswer::data(data));
    };
    const QJsonObject emptyPage{{"offset", 0}, {"totalSize", 0}};
    // Works on a copy so that emptyPage stays without a list key: page("teams") gives offset 0,
    // totalSize 0 and an empty teams array, with no key left from an earlier call.
    const auto page = [&emptyPage](const char* listKey) {
        QJsonObject o = emptyPage;
        o.insert(QString::fromLatin1(listKey), QJsonArray());
        return o;
    };

    // Chat rooms of live broadcasts and tournaments.
    answer("message", "getMessagesForChatroomLive", page("messages"));
    answer("message", "getChatroomsForTournament", {{"chatrooms", QJsonArray()}, {"canModerate", false}});
    answer("message", "resetChatroomHistory", {{"result", true}});

    // Results, archives, series and rankings.
    answer("result", "getTrainingSummary2",
           {{"nbPlayedDealIMP", 0}, {"cumulResultIMP", 0}, {"nbPlayedDealMP", 0}, {"cumulResultMP", 0}});
    answer("result", "resetLastResultForPlayer", {{"status", true}});
    // These summaries have their own counters and no offset, so page() does not fit them.
    const QJsonObject noChallenge{{"nbPlayedTournaments", 0},
                                  {"nbTotalTournaments", 0},
                                  {"nbTotalArchives", 0},
                                  {"archives", QJsonArray()}};
    answer("result", "getSerieTopChallengeSummary", noChallenge);
    answer("result", "getSerieEasyChallengeSummary", noChallenge);
    answer("result", "getSerieSummary2", {{"serieSummary", QJsonObject()}});
    // The page is nested under rankingSerie here, whereas getMainRanking below has the paging
    // fields at the top level, beside nbRankedPlayers.
    answer("result", "getRankingSerie2", {{"rankingSerie", page("listRankingPlayer")}});
    answer("result", "getPreviousRankingSerie", {{"rankingSerie", page("listRankingPlayer")}});
    QJsonObject mainRanking = page("ranking");
    mainRanking.insert("nbRankedPlayers", 0);
    answer("result", "getMainRanking", mainRanking);

    // Team championship: the player belongs to no team.
    answer("team", "getTeamSummary",
           {{"nbRequests", 0},
            {"nbMessages", 0},
            {"championshipStarted", false},
            {"listAvailablePeriodID", QJsonArray()}});
    answer("team", "listTeams", page("teams"));
    answer("team", "getRanking", page("teamRanking"));
    answer("team", "searchPlayer", {{"players", QJsonArray()}});
    answer("team", "listRequestsForTeam", {{"requests", QJsonArray()}});
    answer("team", "listRequestsForPlayer", {{"requests", QJsonArray()}});
}

} // namespace qv::local
