/*
 * Answers three requests: the ranking of one deal, the ranking of one tournament, and the view of
 * a game picked by deal, score and contract. The constructor registers a handler for each on the
 * server; a handler checks the body, then who is asking, and then calls a page builder or the game
 * view. The builders gather and order the full list of rows first and cut the page last, so totals
 * and the player's position refer to the whole list. A tournament is ranked from finished local
 * games when there are some, and otherwise from generated rows. The builders keep nothing between
 * requests, so two pages of one ranking agree only if the order is the same each time.
 */
#include "services/LocalDealRankingRoutes.h"

#include "core/GameServer.h"
#include "services/LocalGameRoutes.h"
#include "services/LocalRankingRoutes.h"
#include "services/LocalResultRoutes.h"
#include "services/LocalViewRoutes.h"
#include "state/LocalAccountStore.h"
#include "state/LocalGameStore.h"
#include "state/LocalServerState.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <array>

namespace qv::local {

namespace {

const QString kResult = QStringLiteral("result");
const QString kGame = QStringLiteral("game");
constexpr qint64 kTournamentPlayers = 300;
constexpr qint64 kDefaultDealCount = 4;

ScriptedAnswer badParameter(const QString& message) {
    return ScriptedAnswer::exception(QStringLiteral("COMMON_PARAMETER_NOT_VALID"), message);
}

// The generator's players in rank order: id, pseudo, country, avatar and connection.
QJsonArray generatedPlayers(qint64 count) {
    return localGeneratedRanking(QStringLiteral("PTS_QV"), count);
}

// A player of a local field as the rankings show players; the robots' table stands as the robot,
// which is never online.
QJsonObject rankedPlayer(LocalServerState& state, qint64 playerID) {
    if (playerID == LocalResultRoutes::kRobotsID)
        return QJsonObject{{"playerID", playerID},
                           {"playerPseudo", QStringLiteral("Ulvane")},
                           {"countryCode", QString()},
                           {"avatarPresent", false},
                           {"connected", false}};
    // An ID without an account still gives a complete row, with empty pseudo and country, so its
    // score stays in the ranking.
    const auto account = state.accounts().byPlayerID(playerID);
    return QJsonObject{{"playerID", playerID},
                       {"playerPseudo", account ? account->pseudo : QString()},
                       {"countryCode", account ? account->countryCode() : QString()},
                       {"avatarPresent", account && !account->avatar.isEmpty()},
                       {"connected", state.isOnline(playerID)}};
}

// Gives a position in the whole list, or -1 when the player has no row. A row without a playerID
// reads as -1 and so cannot match an ID of 0 or above.
qint64 playerIndexIn(const QJsonArray& rows, qint64 playerID) {
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows.at(i).toObject().value(QLatin1String("playerID")).toInteger(-1) == playerID)
            return i;
    return -1;
}

// The page of rows from offset (-1: the page holding index), with its real offset.
QJsonArray pageOf(const QJsonArray& rows, qint64& offset, qint64 nbMax, qint64 index) {
    // Integer division finds the start of the page: index 57 with nbMax 25 gives 57 / 25 * 25 =
    // 50. A player without a row gets the first page. nbMax must be at least 1, which the handlers
    // check before calling, or this would divide by zero.
    if (offset == -1)
        offset = index < 0 ? 0 : index / nbMax * nbMax;
    QJsonArray page;
    // The end is clipped to the list, so the last page may be short, and an offset past the end
    // gives an empty page while the offset stays as asked.
    for (qint64 i = offset; i < std::min<qint64>(rows.size(), offset + nbMax); ++i)
        page.append(rows.at(i));
    return page;
}

// The page of a tournament ranking around the player, with the player's own row.
QJsonObject tournamentPage(const QJsonArray& whole, const QJsonObject& own, qint64 offset, qint64 nbMax,
                           qint64 playerID) {
    // The page has to be cut before the answer is built: pageOf replaces an offset of -1 with the
    // real one, and the answer must carry that.
    const QJsonArray page = pageOf(whole, offset, nbMax, playerIndexIn(whole, playerID));
    QJsonObject answer{{"offset", offset}, {"totalSize", whole.size()}, {"listResultPlayer", page}};
    // The key is left out, not sent empty, when the player has no standing in the list.
    if (!own.isEmpty())
        answer.insert(QStringLiteral("resultPlayer"), own);
    return answer;
}

// The lead is the first two characters of the play list; a game without a play list gives an empty
// lead.
QString leadOf(const QJsonObject& game) {
    return game.value(QLatin1String("playList")).toString().left(2);
}

// The categories whose generated rows also carry masterPoints and qvPoints. The gaps count: 12,
// 15, 16, 22 and 29 are not among them.
bool isFederal(qint64 category) {
    return category == 11 || category == 13 || category == 14 || (category >= 17 && category <= 21) ||
           (category >= 23 && category <= 28) || category == 30 || category == 31;
}

} // namespace

// Builds one row for each result in the deal's field, optionally merges the rows by contract, then
// cuts the page. Ranks and results come from the whole field and are not recomputed for the
// followed players, so a followed list may show ranks 2, 9 and 14. nbMax must be at least 1.
QJsonObject localDealRankingPage(LocalServerState& state, const QString& dealID, qint64 resultType,
                                 qint64 offset, qint64 nbMax, bool groupByContract, bool followed,
                                 qint64 playerID) {
    QList<QJsonObject> rows;
    for (const LocalResultRoutes::Row& r : LocalResultRoutes::fieldOf(state, dealID, resultType)) {
        // The caller's own row is kept whatever the relations say, so the position and contract in
        // the attributes can still be found.
        if (followed && r.playerID != playerID &&
            !(state.relations().mask(playerID, r.playerID) & LocalRelationStore::follows))
            continue;
        QJsonObject row = rankedPlayer(state, r.playerID);
        row.insert(QStringLiteral("score"), r.score);
        row.insert(QStringLiteral("rank"), r.rank);
        row.insert(QStringLiteral("result"), r.result);
        // A forfeit has a score, rank and result but no contract, declarer, tricks or lead; the
        // code below reads those missing values as empty strings.
        if (r.score != LocalResultRoutes::kForfeitScore) {
            // A record without a contract string is shown as "PA".
            row.insert(QStringLiteral("contract"),
                       r.game.value(QLatin1String("contract")).toString(QStringLiteral("PA")));
            row.insert(QStringLiteral("declarer"), r.game.value(QLatin1String("declarer")).toString());
            row.insert(QStringLiteral("nbTricks"), r.game.value(QLatin1String("nbTricks")).toInteger());
            row.insert(QStringLiteral("lead"), leadOf(r.game));
        }
        // The robots' table has no game of its own.
        if (r.playerID > 0)
            row.insert(QStringLiteral("gameIDstr"), r.game.value(QLatin1String("gameIDstr")).toString());
        rows.append(row);
    }
    // The sort is stable, so players of equal rank keep the order in which the field lists them.
    std::stable_sort(rows.begin(), rows.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return a.value(QLatin1String("rank")).toInteger() < b.value(QLatin1String("rank")).toInteger();
    });

    QJsonArray whole;
    qint64 ownIndex = -1;
    QString ownContract;
    // The contract is read before any grouping, because a group row no longer says whose it is. It
    // stays empty if the player forfeited or has no row.
    for (const QJsonObject& row : std::as_const(rows))
        if (row.value(QLatin1String("playerID")).toInteger() == playerID)
            ownContract = row.value(QLatin1String("contract")).toString();
    if (groupByContract) {
        // One row per contract as the deal summary counts them: the lead does not make another.
        const auto groupKey = [](const QJsonObject& row) {
            // Contract, declarer and score make the key, so the same contract by another declarer,
            // or with another score, is a separate group. Forfeits have neither contract nor
            // declarer and fall together under their score.
            return QStringList{row.value(QLatin1String("contract")).toString(),
                               row.value(QLatin1String("declarer")).toString(),
                               QString::number(row.value(QLatin1String("score")).toInteger())}
                .join(QLatin1Char('|'));
        };
        // The hash has no order of its own, so this list remembers the keys as first met. The rows
        // are already sorted by rank, hence the groups come out best first.
        QStringList order;
        QHash<QString, QJsonObject> groups;
        for (const QJsonObject& row : std::as_const(rows)) {
            const QString key = groupKey(row);
            if (!groups.contains(key)) {
                // A group starts as a copy of its first row, so rank, result, tricks and lead are
                // those of its best placed member; what identifies that one player is removed.
                QJsonObject group = row;
                for (const char* drop :
                     {"playerID", "playerPseudo", "countryCode", "avatarPresent", "connected", "gameIDstr"})
                    group.remove(QLatin1String(drop));
                // The count starts at 0 because the first row is also counted by the step below:
                // keys A, B, A end as A with 2 and B with 1.
                group.insert(QStringLiteral("nbPlayerSameGame"), 0);
                groups.insert(key, group);
                order.append(key);
            }
            QJsonObject& group = groups[key];
            group.insert(QStringLiteral("nbPlayerSameGame"),
                         group.value(QLatin1String("nbPlayerSameGame")).toInteger() + 1);
            // In a grouped list the player's position is that of his group, since group rows hold
            // no playerID to search for afterwards.
            if (row.value(QLatin1String("playerID")).toInteger() == playerID)
                ownIndex = order.indexOf(key);
        }
        for (const QString& key : std::as_const(order))
            whole.append(groups.value(key));
    } else {
        for (const QJsonObject& row : std::as_const(rows))
            whole.append(row);
        ownIndex = playerIndexIn(whole, playerID);
    }
    // pageOf may change offset here; the position below and the answer both rely on the changed
    // value.
    const QJsonArray page = pageOf(whole, offset, nbMax, ownIndex);
    // The position is counted from the top of the page, not of the list: index 57 on the page from
    // 50 is 7. It is -1 when the player is on another page or has no row.
    const qint64 inPage = ownIndex >= offset && ownIndex < offset + page.size() ? ownIndex - offset : -1;
    QJsonArray attributes{QJsonObject{{"key", "IndexResultPlayer"}, {"value", inPage}}};
    // PlayerContract is added even if the player's row lies outside this page, and left out when
    // there is no contract to show.
    if (!ownContract.isEmpty())
        attributes.append(QJsonObject{{"key", "PlayerContract"}, {"value", ownContract}});
    return QJsonObject{{"offset", offset},
                       {"totalSize", whole.size()},
                       {"listResultDeal", page},
                       {"attributes", attributes}};
}

// Makes the whole generated ranking at each call and then cuts the page. The numbers follow from
// the row's position alone, so successive pages fit together as long as the generator returns the
// same players in the same order. No own row is passed, so the answer has no resultPlayer.
QJsonObject localTournamentRankingPage(qint64 categoryID, qint64 dealCount, qint64 offset, qint64 nbMax,
                                       bool followed, bool orderFinished) {
    // The player follows nobody of the generated world.
    if (followed)
        return tournamentPage(QJsonArray(), QJsonObject(), offset, nbMax, 0);
    const QJsonArray players = generatedPlayers(kTournamentPlayers);
    const qint64 n = players.size();
    static const char* const kSeries[] = {"S01", "S02", "S04", "S06", "S08", "S10", "SNC"};
    QJsonArray whole;
    qint64 rank = 0;
    for (qint64 i = 0; i < n; ++i) {
        QJsonObject row = players.at(i).toObject();
        // The generator's own value and rank are dropped: a tournament row shows a result instead,
        // and the rank is counted again below.
        row.remove(QStringLiteral("value"));
        row.remove(QStringLiteral("rank"));
        // Every seventh player has deals left to play. With 4 deals, i = 6 has played 3, i = 13
        // has played 2 and i = 20 has played 1. The floor of 1 keeps a short tournament from
        // showing zero or fewer deals.
        const qint64 played = i % 7 == 6 ? std::max<qint64>(1, dealCount - 1 - i % 3) : dealCount;
        row.insert(QStringLiteral("nbDealPlayed"), played);
        // Results fall evenly from 0.75 for the first player to 0.30 for the last, so the list is
        // already in rank order and needs no sort. The inner maximum avoids a division by zero
        // when there is a single player.
        row.insert(QStringLiteral("result"), 0.75 - 0.45 * double(i) / double(std::max<qint64>(1, n - 1)));
        row.insert(QStringLiteral("playerSerie"), QString::fromLatin1(kSeries[i % 7]));
        if (isFederal(categoryID)) {
            // Both kinds of points shrink with the position and stop at 0: masterPoints go from
            // 150 down to 0 at i = 120, qvPoints from 900 by 3 a place.
            row.insert(QStringLiteral("masterPoints"), double(std::max<qint64>(0, 120 - i)) * 1.25);
            row.insert(QStringLiteral("qvPoints"), double(std::max<qint64>(0, 900 - 3 * i)));
        }
        // The sections A to D are dealt out in turn by position.
        if (categoryID == 28)
            row.insert(QStringLiteral("section"), QString(QChar(u'A' + int(i % 4))));
        // The skip comes before the rank is counted, so those who finished are ranked without
        // gaps: with 4 deals, i = 6 is left out and i = 7 takes rank 7.
        if (orderFinished && played < dealCount)
            continue;
        row.insert(QStringLiteral("rank"), ++rank);
        whole.append(row);
    }
    return tournamentPage(whole, QJsonObject(), offset, nbMax, 0);
}

// Ranks the players of a locally played tournament from their standings. The steps depend on their
// order: robots are set apart first, then the followed filter applies, then the sort, then the
// optional ranking among those who finished. A followed list keeps the ranks of the full field
// unless orderFinished is set, when ranks are counted among the listed players.
QJsonObject localFieldTournamentRankingPage(LocalServerState& state, const QString& tournamentID,
                                            qint64 resultType, qint64 dealCount, qint64 offset, qint64 nbMax,
                                            bool followed, bool orderFinished, qint64 playerID,
                                            bool robotsApart) {
    QHash<qint64, LocalResultRoutes::Standing> places =
        LocalResultRoutes::standings(state, tournamentID, resultType);
    // This changes the ranks inside the local copy, so it must come before the entries are made
    // from it.
    if (robotsApart)
        LocalResultRoutes::rankRobotsApart(places);
    struct Entry {
        qint64 playerID;
        LocalResultRoutes::Standing place;
    };
    QList<Entry> entries;
    // The caller is kept even when the list is limited to followed players.
    for (auto it = places.cbegin(); it != places.cend(); ++it)
        if (!followed || it.key() == playerID ||
            (state.relations().mask(playerID, it.key()) & LocalRelationStore::follows))
            entries.append({it.key(), *it});
    // An unranked row goes last.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if ((a.place.rank < 0) != (b.place.rank < 0))
            return b.place.rank < 0;
        // Equal ranks are settled by playerID. The hash yields its entries in no fixed order, and
        // without this the tied players could change places between two pages.
        return a.place.rank != b.place.rank ? a.place.rank < b.place.rank : a.playerID < b.playerID;
    });
    // Finished means at least dealCount deals played; the same test decides both the new rank and
    // who is listed.
    const auto finished = [dealCount](const Entry& e) { return e.place.played >= dealCount; };
    QJsonArray whole;
    QJsonObject own;
    for (const Entry& e : std::as_const(entries)) {
        QJsonObject row = rankedPlayer(state, e.playerID);
        row.insert(QStringLiteral("nbDealPlayed"), e.place.played);
        row.insert(QStringLiteral("result"), e.place.result);
        // The robots' table gets no playerSerie, as its ID is not positive.
        if (e.playerID > 0)
            row.insert(QStringLiteral("playerSerie"), LocalAccount::kSerie);
        qint64 rank = e.place.rank;
        if (orderFinished) {
            // Ranked among those who finished, the others left out.
            rank = -1;
            if (finished(e) && e.place.rank > 0) {
                // The new rank is 1 plus the finished entries with a better rank, so ties stay
                // ties: finished ranks 1, 3, 3 and 5 become 1, 2, 2 and 4.
                rank = 1;
                for (const Entry& other : std::as_const(entries))
                    rank +=
                        finished(other) && other.place.rank > 0 && other.place.rank < e.place.rank ? 1 : 0;
            }
        }
        row.insert(QStringLiteral("rank"), rank);
        // The player's own row is taken before the filter below. With orderFinished, someone still
        // playing thus gets his row with rank -1 as resultPlayer, though he is not in the list and
        // offset -1 gives the first page.
        if (e.playerID == playerID)
            own = row;
        if (!orderFinished || finished(e))
            whole.append(row);
    }
    return tournamentPage(whole, own, offset, nbMax, playerID);
}

// Registers the three handlers. Being a child of the server, the object is destroyed with it. The
// handlers hold the state by reference, so the state must outlive them; the tournament check is
// copied into the one that uses it.
LocalDealRankingRoutes::LocalDealRankingRoutes(GameServer& server, LocalServerState& state,
                                               TournamentCheck known)
    : QObject(&server) {
    server.addRoute(kResult, QStringLiteral("getResultForDeal"), [&state](const RecordedRequest& r) {
        const QJsonObject body = r.json();
        const QString dealID = body.value(QLatin1String("dealIDstr")).toString();
        const QJsonValue offset = body.value(QLatin1String("offset"));
        const QJsonValue nbMax = body.value(QLatin1String("nbMaxResult"));
        // A missing field fails the type test like a wrong one. An offset of -1 is let through
        // because it asks for the player's page, and nbMaxResult must be at least 1 for the page
        // arithmetic.
        if (dealID.isEmpty() || !offset.isDouble() || !nbMax.isDouble() || offset.toInteger() < -1 ||
            nbMax.toInteger() < 1 || !body.value(QLatin1String("categoryID")).isDouble() ||
            !body.value(QLatin1String("groupByContract")).isBool() ||
            !body.value(QLatin1String("followed")).isBool())
            return badParameter(QStringLiteral("bad deal ranking request"));
        const auto account = state.accountFor(r);
        if (!account)
            return ScriptedAnswer::exception(QStringLiteral("SESSION_INVALID_SESSION_ID"),
                                             QStringLiteral("unknown session"));
        // Looks for the caller's finished games of this deal; if there are several, the last one
        // listed sets the result type. An empty record then means that the deal was not played.
        QJsonObject ownGame;
        for (const auto& game : state.games().gamesOf(account->playerID))
            if (game->finished && game->record.value(QLatin1String("dealIDstr")).toString() == dealID)
                ownGame = game->record;
        // A deal's field is shown only to those who played it.
        if (ownGame.isEmpty())
            return ScriptedAnswer::exception(QStringLiteral("RESULT_DEAL_NOT_PLAYED"),
                                             QStringLiteral("deal not played"));
        // The result type comes from the caller's own game, or is 1 if the record has none, and
        // not from the request. A page holds at most 500 rows.
        return ScriptedAnswer::data(QJsonObject{
            {"resultDealTournament",
             localDealRankingPage(state, dealID, ownGame.value(QLatin1String("resultType")).toInteger(1),
                                  offset.toInteger(), std::min<qint64>(nbMax.toInteger(), 500),
                                  body.value(QLatin1String("groupByContract")).toBool(),
                                  body.value(QLatin1String("followed")).toBool(), account->playerID)}});
    });

    server.addRoute(
        kResult, QStringLiteral("getResultForTournament"), [&state, known](const RecordedRequest& r) {
            const QJsonObject body = r.json();
            const QString tournamentID = body.value(QLatin1String("tournamentIDstr")).toString();
            const QJsonValue offset = body.value(QLatin1String("offset"));
            const QJsonValue nbMax = body.value(QLatin1String("nbMaxResult"));
            if (tournamentID.isEmpty() || !offset.isDouble() || !nbMax.isDouble() ||
                offset.toInteger() < -1 || nbMax.toInteger() < 1 ||
                !body.value(QLatin1String("categoryID")).isDouble() ||
                !body.value(QLatin1String("followed")).isBool() ||
                !body.value(QLatin1String("orderFinished")).isBool())
                return badParameter(QStringLiteral("bad tournament ranking request"));
            const auto account = state.accountFor(r);
            if (!account)
                return ScriptedAnswer::exception(QStringLiteral("SESSION_INVALID_SESSION_ID"),
                                                 QStringLiteral("unknown session"));
            // Without a check function, each tournament counts as generated. An unknown one is
            // refused before any game is looked up.
            const TournamentKnown how = known ? known(r, tournamentID) : TournamentKnown::generated;
            if (how == TournamentKnown::unknown)
                return ScriptedAnswer::exception(QStringLiteral("TOURNAMENT_CLOSED"),
                                                 QStringLiteral("unknown tournament"));
            const qint64 max = std::min<qint64>(nbMax.toInteger(), 500);
            const bool followed = body.value(QLatin1String("followed")).toBool();
            const bool orderFinished = body.value(QLatin1String("orderFinished")).toBool();
            // A tournament played at the local tables is ranked from its finished games.
            for (const auto& game : state.games().finishedIn(tournamentID))
                if (game->tournamentID == tournamentID)
                    return ScriptedAnswer::data(
                        QJsonObject{{"resultTournament",
                                     localFieldTournamentRankingPage(
                                         state, tournamentID,
                                         game->record.value(QLatin1String("resultType")).toInteger(1),
                                         LocalGameRoutes::dealCountOf(game->record), offset.toInteger(), max,
                                         followed, orderFinished, account->playerID,
                                         body.value(QLatin1String("categoryID")).toInteger() ==
                                             LocalGameRoutes::kPrivateCategory)}});
            // Nobody has finished a deal of it yet: nobody to rank.
            if (how == TournamentKnown::local)
                return ScriptedAnswer::data(QJsonObject{
                    {"resultTournament",
                     QJsonObject{{"offset", 0}, {"totalSize", 0}, {"listResultPlayer", QJsonArray()}}}});
            return ScriptedAnswer::data(
                QJsonObject{{"resultTournament",
                             localTournamentRankingPage(body.value(QLatin1String("categoryID")).toInteger(),
                                                        kDefaultDealCount, offset.toInteger(), max, followed,
                                                        orderFinished)}});
        });

    server.addRoute(
        kGame, QStringLiteral("viewGameForDealScoreAndContract"),
        [&state, &server](const RecordedRequest& r) {
            const QJsonObject body = r.json();
            const QString dealID = body.value(QLatin1String("dealIDstr")).toString();
            if (dealID.isEmpty() || !body.value(QLatin1String("score")).isDouble() ||
                !body.value(QLatin1String("contract")).isString() ||
                !body.value(QLatin1String("categoryID")).isDouble())
                return badParameter(QStringLiteral("bad game view request"));
            // As a deal's field: only those who played the deal see its games.
            const qint64 caller = state.playerFor(r).value_or(0);
            // A request without a player is looked up as player 0 and goes through this same test,
            // rather than getting a session error.
            bool played = false;
            for (const auto& own : state.games().gamesOf(caller))
                played = played || (own->finished &&
                                    own->record.value(QLatin1String("dealIDstr")).toString() == dealID);
            if (!played)
                return ScriptedAnswer::exception(QStringLiteral("RESULT_DEAL_NOT_PLAYED"),
                                                 QStringLiteral("deal not played"));
            const qint64 score = body.value(QLatin1String("score")).toInteger();
            const QString contract = body.value(QLatin1String("contract")).toString();
            for (const auto& game : state.games().finishedOfDeal(dealID)) {
                const QJsonObject& record = game->record;
                // The declarer is not part of the request, so the first stored game that fits the
                // three values is shown.
                if (record.value(QLatin1String("dealIDstr")).toString() == dealID &&
                    record.value(QLatin1String("score")).toInteger() == score &&
                    record.value(QLatin1String("contract")).toString() == contract) {
                    // If no view can be made of this game, the search goes on to the next one that
                    // fits.
                    if (const auto view = LocalViewRoutes::gameView(state, game->gameID))
                        return ScriptedAnswer::data(QJsonObject{{"gameView", *view}});
                }
            }
            // The robots' table of the deal, as its result rows show it, has no stored game.
            const auto* results = server.findChild<LocalResultRoutes*>();
            for (const auto& game : state.games().finishedOfDeal(dealID)) {
                if (!results || game->record.value(QLatin1String("dealIDstr")).toString() != dealID)
                    continue;
                // The first game of the deal settles it: if the robots' record made from it is
                // empty or has another score or contract, no further game is tried.
                QJsonObject robots = results->robotsRecord(game->record);
                if (robots.isEmpty() || robots.value(QLatin1String("score")).toInteger() != score ||
                    robots.value(QLatin1String("contract")).toString() != contract)
                    break;
                // These fields are copied from the player's game, so the view places the robots'
                // table in the same tournament.
                for (const char* key : {"tourIDstr", "categoryID", "resultType", "countDeal"})
                    robots.insert(QLatin1String(key), game->record.value(QLatin1String(key)));
                // Seen from the player's seat, under the name its row bears in the deal's results.
                const qint64 robotsID = LocalResultRoutes::kRobotsID;
                // The robots' ID takes the third seat and is also passed as the viewer; the other
                // negative IDs fill the remaining seats.
                robots.insert(QStringLiteral("seatPlayerIDs"), QJsonArray{-3, -4, robotsID, -5});
                return ScriptedAnswer::data(
                    QJsonObject{{"gameView", LocalViewRoutes::gameView(state, robots, robotsID)}});
            }
            return badParameter(QStringLiteral("no game of that deal, score and contract"));
        });
}

} // namespace qv::local
