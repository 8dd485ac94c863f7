/*
 * Answers requests for the summary of a replayed deal, the list of comment authors with their
 * pictures, and pages of a series ranking. The replay summary builds a field from the players'
 * first games of the deal and measures the player's first game and his replay against it, with the
 * scoring of LocalResultRoutes. The author list starts from fixed rows and fills in the player's
 * own progress. The current and the previous ranking share one handler and seriesPage, which
 * differ mainly in the moment the ranking is taken at. A replay just played and a tournament under
 * way come from the LocalGameRoutes found among the server's children.
 */
#include "services/LocalModeRoutes.h"

#include "core/GameServer.h"
#include "core/Picture.h"
#include "services/LocalGameRoutes.h"
#include "services/LocalResultRoutes.h"
#include "services/LocalSeriesRanking.h"
#include "state/LocalServerState.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <array>

namespace qv::local {

namespace {

const QString kResult = QStringLiteral("result");
constexpr qint64 kForfeit = LocalResultRoutes::kForfeitScore;

ScriptedAnswer badParameter(const QString& what) {
    return ScriptedAnswer::exception(QStringLiteral("COMMON_PARAMETER_NOT_VALID"), what);
}

// Drops the one-character prefix and reads the rest as a number, so that game 10 comes after game
// 9, which comparing the texts would reverse. An ID that cannot be read gives 0.
qint64 gameNumber(const QJsonObject& record) {
    return record.value(QLatin1String("gameIDstr")).toString().mid(1).toLongLong();
}

// The result and rank are passed in because they depend on the field, which the record does not
// know.
QJsonObject resultRow(const QJsonObject& record, double result, qint64 rank, qint64 players) {
    QJsonObject row{{"rank", rank},
                    {"nbTotalPlayer", players},
                    {"score", record.value(QLatin1String("score")).toInteger()},
                    {"result", result}};
    // A forfeited game keeps its score, result and rank, but the row leaves out the contract,
    // declarer, tricks and lead.
    if (record.value(QLatin1String("score")).toInteger() != kForfeit) {
        row.insert(QStringLiteral("contract"), record.value(QLatin1String("contract")).toString("PA"));
        row.insert(QStringLiteral("declarer"), record.value(QLatin1String("declarer")).toString());
        row.insert(QStringLiteral("nbTricks"), record.value(QLatin1String("nbTricks")).toInteger());
        // The lead is the first two characters of the first entry, the entries being split at the
        // dashes: a list that starts with "H7W-" would give "H7". With no card played the entry is
        // empty and the key is left out.
        const QString lead =
            record.value(QLatin1String("playList")).toString().section(QLatin1Char('-'), 0, 0);
        if (lead.size() >= 2)
            row.insert(QStringLiteral("lead"), lead.left(2));
    }
    return row;
}

// The players' first games of the deal are the field; a replay is measured against it.
std::optional<QJsonObject> replaySummary(LocalServerState& state, qint64 playerID, const QString& dealID,
                                         qint64 category, const std::optional<QJsonObject>& lastReplay) {
    // Collects all of the player's own games, and for each player the one with the lowest number.
    QList<QJsonObject> mine;
    QHash<qint64, QJsonObject> firstOf;
    const auto games = state.games().finishedOfDeal(dealID);
    for (const auto& game : games) {
        const QJsonObject& record = game->record;
        // The record's own deal ID decides, whatever the lookup by deal returned.
        if (record.value(QLatin1String("dealIDstr")).toString() != dealID)
            continue;
        if (game->playerID == playerID)
            mine.append(record);
        const auto known = firstOf.constFind(game->playerID);
        // The order of the games does not matter: if game 8 is met before game 5, the 5 replaces
        // it.
        if (known == firstOf.constEnd() || gameNumber(record) < gameNumber(*known))
            firstOf.insert(game->playerID, record);
    }
    // The handler answers this with RESULT_DEAL_NOT_PLAYED. Past this point mine has a first game,
    // and so the field built below is not empty either.
    if (mine.isEmpty())
        return std::nullopt;
    std::sort(mine.begin(), mine.end(),
              [](const QJsonObject& a, const QJsonObject& b) { return gameNumber(a) < gameNumber(b); });
    // The first game sets the scoring for the whole field; a record without the type counts as 1.
    const qint64 resultType = mine.first().value(QLatin1String("resultType")).toInteger(1);
    // A negative category accepts the game whatever its own is. A record that carries no category
    // counts as matching, because the asked one is the default.
    if (category >= 0 && mine.first().value(QLatin1String("categoryID")).toInteger(category) != category)
        return std::nullopt;

    // The same field, in the same order, as the deal's result: its players and the robots' table
    // when it joins.
    QList<QJsonObject> field;
    // Runs parallel to field: the same index gives a game and its player, so both lists must be
    // appended to together.
    QList<qint64> owners;
    // The games are walked again, rather than firstOf, because a hash has no order to rely on and
    // the field must keep that of the games.
    for (const auto& game : games) {
        const auto first = firstOf.constFind(game->playerID);
        if (first != firstOf.constEnd() && gameNumber(*first) == gameNumber(game->record)) {
            field.append(game->record);
            owners.append(game->playerID);
        }
    }
    // The first record of the field stands for the deal here. An empty record from robotsRecord
    // adds nothing.
    if (LocalResultRoutes::robotsTableJoins(field.first()))
        if (const QJsonObject robots = LocalResultRoutes::robotsRecord(field.first()); !robots.isEmpty()) {
            field.append(robots);
            owners.append(LocalResultRoutes::kRobotsID);
        }
    // Taken after the robots' table has joined, so it counts in the number of players shown.
    const qint64 players = field.size();
    const auto scoreOf = [](const QJsonObject& record) {
        return record.value(QLatin1String("score")).toInteger();
    };
    // Each game of the field against the rest, once: every rank below is read from these.
    QList<double> fieldResults;
    // With scores 420, 450 and 420, the second is measured against 420 and 420, and the first
    // against 450 and 420.
    for (qsizetype i = 0; i < field.size(); ++i) {
        QList<qint64> rest;
        for (qsizetype j = 0; j < field.size(); ++j)
            if (j != i)
                rest.append(scoreOf(field.at(j)));
        fieldResults.append(LocalResultRoutes::resultAgainst(scoreOf(field.at(i)), rest, resultType));
    }
    // The rank is one more than the number of strictly better results, so equal results share it:
    // 60, 60 and 40 rank 1, 1 and 3.
    const auto rankOf = [&fieldResults](double result) {
        return qint64(std::count_if(fieldResults.cbegin(), fieldResults.cend(),
                                    [result](double other) { return other > result; })) +
               1;
    };
    // Against the field without the game the record stands for.
    const auto measure = [&](const QJsonObject& record, const QJsonObject& standsFor) {
        // Only one record equal to standsFor is left out, even if another were identical, so that
        // the number of opponents stays right. In a field of 420, 450 and -50, a replay standing
        // for the 420 is measured against 450 and -50.
        QList<qint64> others;
        bool skipped = false;
        for (const QJsonObject& other : field) {
            if (!skipped && other == standsFor) {
                skipped = true;
                continue;
            }
            others.append(scoreOf(other));
        }
        // The rank is read from the results of the field as it was played, which still include the
        // game that was left out here.
        const double result = LocalResultRoutes::resultAgainst(scoreOf(record), others, resultType);
        return std::make_pair(result, rankOf(result));
    };

    // Picked as the deal's result picks its first row, so that both name the same result.
    QList<LocalResultRoutes::Row> rows;
    // One index joins the game, its player, its score, its result and its rank.
    for (qsizetype i = 0; i < field.size(); ++i)
        rows.append({field.at(i), owners.at(i), scoreOf(field.at(i)), fieldResults.at(i),
                     rankOf(fieldResults.at(i))});
    const LocalResultRoutes::Row& most = *LocalResultRoutes::mostPlayed(rows, playerID).first().row;

    // The replay just played, never stored as a game, else the player's last game of the deal.
    const bool replayed = lastReplay && lastReplay->value(QLatin1String("dealIDstr")).toString() == dealID;
    // A replay of another deal is ignored and the last stored game is taken, which is the first
    // one too if the player has only that. Either way last refers to a record that outlives its
    // use below.
    const QJsonObject& last = replayed ? *lastReplay : mine.last();
    // True only when the one stored game is also the one shown as the replay; that game did enter
    // the field and keeps its rank.
    const bool lastInField = !replayed && mine.size() == 1;
    // The first game stands for itself, so this gives the result it already has in the field.
    const auto [previousResult, previousRank] = measure(mine.first(), mine.first());
    // A replay stands for the player's game in the field.
    const auto [replayResult, replayRank] = measure(last, mine.first());
    QJsonObject replay = resultRow(last, replayResult, replayRank, players);
    // A replay is not ranked in the field it did not enter.
    if (!lastInField)
        replay.insert(QStringLiteral("rank"), -1);
    return QJsonObject{{"attributes", QJsonArray{QJsonObject{{"key", "NbTotalPlayer"}, {"value", players}},
                                                 QJsonObject{{"key", "ResultType"}, {"value", resultType}},
                                                 QJsonObject{{"key", "ScoreAverage"}, {"value", 0}}}},
                       {"resultMostPlayed", resultRow(most.game, most.result, most.rank, players)},
                       {"resultPlayer", resultRow(mine.first(), previousResult, previousRank, players)},
                       {"resultReplay", replay}};
}

// The picture depends on the path alone, so asking again for the same one gives the same picture.
// The hash is unsigned, so the remainder is 0 to 359 and fits an int.
QByteArray authorPicture(const QString& path) {
    return Picture::portraitPng(96, int(qHash(path) % 360));
}

} // namespace

// These are the starting rows only: listAuthorComments overwrites nbTournamentPlayed for the
// player who asks and may add the tournament he has begun.
QJsonArray LocalModeRoutes::authors() {
    const auto author = [](const QString& id, const QString& name, const QString& country,
                           const QString& description, qint64 total, qint64 played) {
        // Both picture addresses end in "/avatar.png", the ending that the picture handler
        // requires.
        return QJsonObject{{"authorID", id},
                           {"name", name},
                           {"avatarURL", QStringLiteral("authors/%1/avatar.png").arg(id)},
                           {"avatarBackgroundURL", QStringLiteral("authors/%1/avatar.png").arg(id)},
                           {"commentsCountryCode", country},
                           {"authorCountryCode", country},
                           {"description", description},
                           {"nbTournamentTotal", total},
                           {"nbTournamentPlayed", played},
                           {"resultType", 1},
                           {"bidsConventionProfil", 1}};
    };
    // Changes the row in place, so it has to be called before the row is copied into the array.
    const auto language = [](QJsonObject& row, const QString& name, const QString& code) {
        row.insert(QStringLiteral("commentsLang"), name);
        row.insert(QStringLiteral("commentsLangCode"), code);
    };
    QJsonObject first = author(QStringLiteral("A1"), QStringLiteral("Marion Leclerc"), QStringLiteral("FR"),
                               QStringLiteral("Marion Leclerc is an international player and teacher: "
                                              "defence first."),
                               12, 3);
    language(first, QStringLiteral("Français"), QStringLiteral("fr"));
    QJsonObject second = author(QStringLiteral("A2"), QStringLiteral("Peter Holm"), QStringLiteral("GB"),
                                QStringLiteral("Slam bidding and safety plays, deal by deal."), 8, 1);
    language(second, QStringLiteral("English"), QStringLiteral("en"));
    // Replaces the 1 that the helper gave this row.
    second.insert(QStringLiteral("resultType"), 2);
    QJsonObject third = author(QStringLiteral("A3"), QStringLiteral("Lucia Ferri"), QStringLiteral("IT"),
                               QStringLiteral("Card play for improving players."), 5, 5);
    language(third, QStringLiteral("English"), QStringLiteral("en"));
    return QJsonArray{first, second, third};
}

// An offset of -1 asks for the page around the player; any other is used as it comes, so the
// caller has to check its range.
QJsonObject LocalModeRoutes::seriesPage(LocalServerState& state, const QString& serie, qint64 offset,
                                        qint64 nbMax, qint64 playerID, bool previous) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // One second before the current period starts lies in the previous one: if it starts at
    // 00:00:00, the ranking is taken at 23:59:59 before it. The period bounds in the answer are
    // worked out from the same moment.
    const QDateTime at = previous ? LocalSeriesRanking::periodStart(now).addSecs(-1) : now;
    const LocalSeriesRanking ranking(state, serie, at);
    // Puts the player near the middle: with 20 rows, index 35 starts the page at 25. Index 4 would
    // give -6 and is raised to 0, as is a negative index.
    if (offset == -1)
        offset = std::max<qint64>(0, ranking.indexOf(playerID) - nbMax / 2);
    QJsonArray rows;
    // The last page is cut at the end of the ranking: of 45 rows, offset 40 with 20 asked gives
    // rows 40 to 44. An offset past the end gives no rows, but the totals are still answered.
    for (qint64 i = offset; i < std::min(ranking.size(), offset + nbMax); ++i)
        rows.append(LocalSeriesRanking::toJson(ranking.row(i)));
    // The offset sent back is the one used, so a caller who asked with -1 learns where the page
    // starts.
    return QJsonObject{{"offset", offset},
                       {"totalSize", ranking.size()},
                       {"nbPlayerSerie", ranking.size()},
                       {"periodStart", LocalSeriesRanking::periodStart(at).toMSecsSinceEpoch()},
                       {"periodEnd", LocalSeriesRanking::periodEnd(at).toMSecsSinceEpoch()},
                       {"serie", serie},
                       {"listRankingPlayer", rows}};
}

// The handlers keep references to the state and the server, so both must outlive the registered
// routes.
LocalModeRoutes::LocalModeRoutes(GameServer& server, LocalServerState& state)
    : QObject(&server) {
    server.addRoute(kResult, QStringLiteral("getResultSummaryForReplayDeal"),
                    [&state, &server](const RecordedRequest& r) {
                        const QJsonObject in = r.json();
                        const QString dealID = in.value(QLatin1String("dealIDstr")).toString();
                        // Both fields are required, and the category must be a JSON number.
                        if (dealID.isEmpty() || !in.value(QLatin1String("categoryID")).isDouble())
                            return badParameter(QStringLiteral("dealIDstr"));
                        const qint64 playerID = state.playerFor(r).value_or(0);
                        // Looked up at each request and not in the constructor, so the order in
                        // which the routes are created does not matter. Without game routes there
                        // is simply no replay, and the stored games are used.
                        const auto* games = server.findChild<LocalGameRoutes*>();
                        const auto summary = replaySummary(
                            state, playerID, dealID, in.value(QLatin1String("categoryID")).toInteger(),
                            games ? games->lastReplay(playerID) : std::nullopt);
                        if (!summary)
                            return ScriptedAnswer::exception(QStringLiteral("RESULT_DEAL_NOT_PLAYED"),
                                                             QStringLiteral("deal not played"));
                        return ScriptedAnswer::data(QJsonObject{{"resultReplayDealSummary", *summary}});
                    });

    server.addRoute(
        QStringLiteral("tournament"), QStringLiteral("listAuthorComments"),
        [&state, &server](const RecordedRequest& r) {
            const qint64 playerID = state.playerFor(r).value_or(0);
            // The tournaments the player played of each author: his finished deals there.
            QHash<QString, qint64> deals;
            // Counts the finished deals under their tournamentID, which is looked up by authorID
            // below. The category 9 is the same one that underWay is asked for.
            for (const auto& game : state.games().gamesOf(playerID))
                if (game->finished && game->record.value(QLatin1String("categoryID")).toInteger() == 9)
                    ++deals[game->tournamentID];
            QJsonArray listed = authors();
            for (qsizetype i = 0; i < listed.size(); ++i) {
                QJsonObject author = listed.at(i).toObject();
                const qint64 total = author.value(QLatin1String("nbTournamentTotal")).toInteger();
                // Whole division counts completed tournaments only: one deal short of two full
                // ones still gives 1. The total caps it, so the played number does not pass what
                // the author offers.
                author.insert(
                    QStringLiteral("nbTournamentPlayed"),
                    std::min(total, deals.value(author.value(QLatin1String("authorID")).toString()) /
                                        LocalGameRoutes::kDealCount));
                // The one he has begun is his current tournament of that author.
                if (auto* games = server.findChild<LocalGameRoutes*>())
                    if (const auto begun =
                            games->underWay(playerID, QStringLiteral("playTournamentCommented"), 9,
                                            author.value(QLatin1String("authorID")).toString()))
                        author.insert(QStringLiteral("tournament"), *begun);
                // The row was taken out as a copy, so the changes are lost unless it is put back.
                listed.replace(i, author);
            }
            return ScriptedAnswer::data(QJsonObject{{"authors", listed}});
        });
    server.setGetPrefixHandler(kAvatarPrefix, [](const RecordedRequest& r) {
        // The ID is the first part of the path after the prefix. It only has to be present; it is
        // not compared with the listed authors.
        const QString id = r.path.mid(kAvatarPrefix.size()).section(QLatin1Char('/'), 0, 0);
        if (!r.path.endsWith(QLatin1String("/avatar.png")) || id.isEmpty())
            return ScriptedAnswer::raw(404, "no such picture");
        return ScriptedAnswer::raw(200, authorPicture(r.path), "image/png");
    });

    // Returns the handler for one of the two ranking calls. The key and the flag are copied into
    // it, since it runs long after this call has returned.
    const auto series = [&state](const QString& serieKey, bool previous) {
        return [&state, serieKey, previous](const RecordedRequest& r) {
            const QJsonObject in = r.json();
            const QJsonValue serie = in.value(serieKey);
            const QJsonValue offset = in.value(QLatin1String("offset"));
            const QJsonValue nbMax = in.value(QLatin1String("nbMaxResult"));
            // The lowest offset allowed is -1, the request for the player's own place, and at
            // least one row must be asked for. The followed flag is required only for the current
            // ranking.
            if (!serie.isString() || serie.toString().isEmpty() || !offset.isDouble() || !nbMax.isDouble() ||
                offset.toInteger() < -1 || nbMax.toInteger() < 1 ||
                (!previous && !in.value(QLatin1String("followed")).isBool()))
                return badParameter(QStringLiteral("bad series ranking request"));
            // The account is needed for its player ID, which seriesPage uses to find the player's
            // place.
            const auto account = state.accountFor(r);
            if (!account)
                return ScriptedAnswer::exception(QStringLiteral("SESSION_INVALID_SESSION_ID"),
                                                 QStringLiteral("unknown session"));
            // The page is capped at 200 rows before the player is centred: a request for 500 with
            // offset -1 starts at most 100 rows above him.
            return ScriptedAnswer::data(
                QJsonObject{{"rankingSerie", seriesPage(state, serie.toString(), offset.toInteger(),
                                                        std::min<qint64>(nbMax.toInteger(), 200),
                                                        account->playerID, previous)}});
        };
    };
    // The two calls name the series by different keys, which is why the key is passed along with
    // the flag.
    server.addRoute(kResult, QStringLiteral("getRankingSerie2"), series(QStringLiteral("serie"), false));
    server.addRoute(kResult, QStringLiteral("getPreviousRankingSerie"),
                    series(QStringLiteral("previousSerie"), true));
}

} // namespace qv::local
