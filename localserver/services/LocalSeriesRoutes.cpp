/*
 * Answers the series calls of the local server from the accounts, games and relations the state
 * holds. The map of started tournaments is the one thing it keeps itself: noteStart fills it,
 * currentTournament takes an entry out once its deals are played, and both write it back to the
 * state at once. Figures for accounts and generated players come from a LocalSeriesRanking built
 * for each request, so nothing has to be refreshed when a game ends. The summary and the friends'
 * map are registered as routes here, while archives and noteStart wait to be called.
 */
#include "services/LocalSeriesRoutes.h"

#include "canned/SessionRoutes.h"
#include "core/GameServer.h"
#include "services/LocalGameRoutes.h"
#include "services/LocalResultRoutes.h"
#include "services/LocalSeriesRanking.h"
#include "state/DealIds.h"
#include "state/LocalGameStore.h"
#include "state/LocalServerState.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <algorithm>
#include <optional>

namespace qv::local {

namespace {

const QString kResult = QStringLiteral("result");
// The key the started tournaments are stored under; load and save must agree on it.
const QString kKept = QStringLiteral("series");

ScriptedAnswer badParameter(const QString& what) {
    return ScriptedAnswer::exception(QStringLiteral("COMMON_PARAMETER_NOT_VALID"), what);
}

ScriptedAnswer unknownSession() {
    return ScriptedAnswer::exception(QStringLiteral("SESSION_INVALID_SESSION_ID"),
                                     QStringLiteral("unknown session"));
}

} // namespace

// The server is the parent, so this object lives as long as the server whose routes call back into
// it.
LocalSeriesRoutes::LocalSeriesRoutes(GameServer& server, LocalServerState& state)
    : QObject(&server)
    , m_server(server)
    , m_state(state) {
    server.addRoute(kResult, QStringLiteral("getSerieSummary2"),
                    [this](const RecordedRequest& r) { return summary(r); });
    server.addRoute(QStringLiteral("player"), QStringLiteral("getFriendsSerieStatus"),
                    [this](const RecordedRequest& r) { return friends(r); });
    load();
    // Opening a state can bring other stored data, so the map is read again each time and not just
    // at construction.
    connect(&state, &LocalServerState::opened, this, &LocalSeriesRoutes::load);
}

// Clears first, so that nothing remembered before the state was opened is left in the map. JSON
// keys are text: one that is no number converts to 0 and is dropped along with its value.
void LocalSeriesRoutes::load() {
    m_started.clear();
    const QJsonObject started = m_state.stored(kKept).value(QLatin1String("started")).toObject();
    for (auto it = started.begin(); it != started.end(); ++it)
        if (const qint64 id = it.key().toLongLong(); id > 0 && it.value().isObject())
            m_started.insert(id, it.value().toObject());
}

void LocalSeriesRoutes::save() {
    QJsonObject started;
    for (auto it = m_started.cbegin(); it != m_started.cend(); ++it)
        started.insert(QString::number(it.key()), it.value());
    m_state.store(kKept, QJsonObject{{"started", started}});
}

// A missing key on the way down gives an empty object, so an answer without a tournament, such as
// an exception, ends as an empty one and leaves the map as it was.
void LocalSeriesRoutes::noteStart(const RecordedRequest& r, const ScriptedAnswer& answer) {
    const auto playerID = m_state.playerFor(r);
    const QJsonObject tournament = QJsonDocument::fromJson(answer.body)
                                       .object()
                                       .value(QLatin1String("data"))
                                       .toObject()
                                       .value(QLatin1String("tableTournament"))
                                       .toObject()
                                       .value(QLatin1String("tournament"))
                                       .toObject();
    // A start that answers with the tournament already remembered costs no write. A different one
    // replaces it, as a player has one entry at most.
    if (playerID && !tournament.isEmpty() && m_started.value(*playerID) != tournament) {
        m_started.insert(*playerID, tournament);
        save();
    }
}

// Every figure is derived from the id, so the same player gets the same status on each call. Id 10
// gives series SNC, rank 1 + 370 % 280 = 91, result 0.48, trend 0 and 13 tournaments; id 9 has 9 %
// 5 == 4 and is unranked, with result 0 and one tournament.
QJsonObject LocalSeriesRoutes::friendStatus(qint64 playerID) {
    static const char* const kSeries[] = {"S03", "S07", "S07", "S11R", "SNC", "SNO"};
    const qint64 n = playerID < 0 ? -playerID : playerID;
    const bool unranked = n % 5 == 4;
    return QJsonObject{{"serie", QString::fromLatin1(kSeries[n % 6])},
                       {"rank", unranked ? -1 : 1 + (n * 37) % 280},
                       {"nbPlayerInSerie", 300},
                       {"result", unranked ? 0.0 : 0.38 + double(n % 29) / 100.0},
                       {"trend", int(n % 3) - 1},
                       {"nbTournamentPlayed", unranked ? 1 : 3 + n % 20},
                       {"historic", QString()}};
}

// Progress is counted from the finished games on each call and never stored. This call can also
// change the map: it forgets a tournament it finds complete.
QJsonObject LocalSeriesRoutes::currentTournament(qint64 playerID) {
    if (!m_started.contains(playerID))
        return {};
    QJsonObject tournament = m_started.value(playerID);
    QSet<QString> ids;
    for (const QJsonValue& id : tournament.value(QLatin1String("arrayDealIDstr")).toArray())
        ids.insert(id.toString());
    qint64 played = 0;
    for (const auto& game : m_state.games().gamesOf(playerID))
        if (game->finished && ids.contains(game->record.value(QLatin1String("dealIDstr")).toString()))
            ++played;
    // Without a countDeal the number of listed deals stands in. A tournament with neither counts
    // as complete at 0 >= 0 and is dropped.
    if (played >= tournament.value(QLatin1String("countDeal")).toInteger(ids.size())) {
        m_started.remove(playerID);
        save();
        return {};
    }
    // Added to the copy alone: the map keeps the tournament as it was answered, which noteStart
    // compares with.
    tournament.insert(QStringLiteral("resultPlayer"),
                      QJsonObject{{"nbDealPlayed", played}, {"playerID", playerID}});
    return tournament;
}

ScriptedAnswer LocalSeriesRoutes::summary(const RecordedRequest& r) {
    const QJsonObject in = r.json();
    // The two values are checked but do not shape the answer.
    if (!in.value(QLatin1String("rankingExtract")).isBool() ||
        !in.value(QLatin1String("nbRankingItems")).isDouble() ||
        in.value(QLatin1String("nbRankingItems")).toInteger() < 0)
        return badParameter(QStringLiteral("rankingExtract or nbRankingItems"));
    const auto account = m_state.accountFor(r);
    if (!account)
        return unknownSession();
    // The player's row of his series ranking, as the ranking lists it.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // One instant serves both the ranking and the period dates below, so that they name the same
    // month even when the request comes as a month ends.
    const LocalSeriesRanking ranking(m_state, kSerie, now);
    const qint64 index = ranking.indexOf(account->playerID);
    // A default row has rank -1 and no tournaments, so a player without a row gets the text that
    // invites him to play.
    const LocalSeriesRanking::Row own = index >= 0 ? ranking.row(index) : LocalSeriesRanking::Row{};
    // The trend is 1 while rank * 5 <= size: among 301 rows rank 60 moves up (300 <= 301) and rank
    // 61 stays (305 > 301).
    const bool up = own.trend > 0;
    QString trendText = QStringLiteral("Play a series tournament to be ranked this period.");
    if (own.rank > 0)
        trendText = up ? QStringLiteral("If the period ended today, you would move up one series.")
                       : QStringLiteral("If the period ended today, you would stay in your series.");
    QJsonObject summary{
        {"datePeriodStart", LocalSeriesRanking::periodStart(now).toMSecsSinceEpoch()},
        {"datePeriodEnd", LocalSeriesRanking::periodEnd(now).toMSecsSinceEpoch()},
        {"playerSerie", kSerie},
        {"previousPlayerSerie", kSerie},
        {"nbTournamentPlayed", own.tournaments},
        {"nbPlayerSerie", ranking.size()},
        {"rank", own.rank},
        {"playerOffset", std::max<qint64>(0, index)},
        {"resultPlayer", own.result},
        {"trend", own.trend},
        {"trendText", trendText},
        {"trendSerie", up ? kTrendSerie : kSerie},
        {"bonusText", QStringLiteral("Bonus: your 2 worst results are left out")},
        {"bonusDescriptionText",
         QStringLiteral("You have played %1 this period. For every 10 tournaments, the 2 worst results do "
                        "not count.")
             .arg(own.tournaments == 1 ? QStringLiteral("1 tournament")
                                       : QStringLiteral("%1 tournaments").arg(own.tournaments))}};
    // The key is left out altogether when no tournament is under way.
    const QJsonObject current = currentTournament(account->playerID);
    if (!current.isEmpty())
        summary.insert(QStringLiteral("currentTournament"), current);
    return ScriptedAnswer::data(QJsonObject{{"serieSummary", summary}});
}

std::optional<ScriptedAnswer> LocalSeriesRoutes::archives(const RecordedRequest& r) const {
    const QJsonObject in = r.json();
    // No value tells the caller that the request belongs to another category; a missing categoryID
    // reads as -1 and ends here too.
    if (in.value(QLatin1String("categoryID")).toInteger(-1) != kCategory)
        return std::nullopt;
    const qint64 offset = in.value(QLatin1String("offset")).toInteger(-1);
    const qint64 count = in.value(QLatin1String("count")).toInteger(0);
    if (offset < 0 || count < 1)
        return badParameter(QStringLiteral("offset"));
    const qint64 playerID = m_state.playerFor(r).value_or(0);
    // The player's series tournaments, newest first, each with the deals he finished there.
    QList<LocalGameRoutes::Played> played = LocalGameRoutes::playedTournaments(m_state, playerID, kCategory);
    QJsonArray page;
    // With 7 tournaments, offset 5 and count 5 give the last two, and totalSize still says 7. An
    // offset past the end gives an empty page, not an error.
    for (qint64 i = offset; i < played.size() && i < offset + count; ++i) {
        const LocalGameRoutes::Played& p = played[i];
        const QJsonArray& deals = p.deals;
        // The period is the month of the last play, so a tournament begun in one month and ended
        // in the next is listed under the later one.
        const QDateTime date = QDateTime::fromMSecsSinceEpoch(p.lastPlay, Qt::UTC);
        const LocalResultRoutes::Standing place =
            LocalResultRoutes::standing(m_state, playerID, p.id, p.resultType);
        // Until the last deal is played the rank is held back as -1, while the result and the
        // number of players already show.
        const bool finished = p.deals.size() >= p.dealCount;
        page.append(
            QJsonObject{{"tournamentID", p.id},
                        {"name", kSerie},
                        {"date", p.lastPlay},
                        {"periodID", QStringLiteral("%1;%2")
                                         .arg(LocalSeriesRanking::periodStart(date).toMSecsSinceEpoch())
                                         .arg(LocalSeriesRanking::periodEnd(date).toMSecsSinceEpoch())},
                        {"rank", finished ? place.rank : -1},
                        {"nbPlayers", place.players},
                        {"result", place.result},
                        {"resultType", p.resultType},
                        {"listPlayedDeals", deals},
                        {"countDeal", p.dealCount},
                        {"finished", finished}});
    }
    return ScriptedAnswer::data(
        QJsonObject{{"offset", offset}, {"totalSize", played.size()}, {"archives", page}});
}

ScriptedAnswer LocalSeriesRoutes::friends(const RecordedRequest& r) const {
    if (!m_state.accountFor(r))
        return unknownSession();
    const auto* session = m_server.findChild<SessionRoutes*>();
    QList<qint64> linked;
    if (session) {
        for (const QJsonValue& v : session->linkedPlayers()) {
            const QJsonObject player = v.toObject();
            // Friends (2) and followers (1).
            if (player.value(QLatin1String("relationMask")).toInteger() & 3)
                linked.append(player.value(QLatin1String("playerID")).toInteger());
        }
    }
    QJsonObject map;
    // One linked player alone, or none, adds nothing to the map.
    for (qsizetype i = 0; i + 1 < linked.size(); ++i)
        map.insert(QString::number(linked.at(i)), friendStatus(linked.at(i)));
    // Friends and followed players, those the rankings make up with them: their status as their
    // profiles give it.
    const qint64 caller = m_state.playerFor(r).value_or(0);
    // Each series is ranked once, however many of its players are linked: a ranking reads every
    // account.
    QHash<QString, LocalSeriesRanking> rankings;
    // These entries come second, so an id that is also linked to the session ends with the status
    // found here.
    for (const qint64 id : m_state.relations().linkedTo(caller)) {
        if (!(m_state.relations().mask(caller, id) &
              (LocalRelationStore::friends | LocalRelationStore::follows)))
            continue;
        const auto member = LocalSeriesRanking::generatedPlayer(id);
        // An account is looked for first and belongs to kSerie; otherwise a generated player
        // brings his own series. An empty series means the id is neither.
        const QString serie = m_state.accounts().byPlayerID(id) ? QString(kSerie)
                              : member                          ? member->first
                                                                : QString();
        if (!serie.isEmpty()) {
            auto ranking = rankings.find(serie);
            if (ranking == rankings.end())
                ranking = rankings.insert(serie, LocalSeriesRanking(m_state, serie));
            map.insert(QString::number(id), ranking->statusOf(id));
        } else if (const auto status = LocalSeriesRanking::madeUpStatus(m_state, id)) {
            // What can still match here is a main ranking's player, who gets his series with rank
            // -1. An id nobody knows stays out of the map.
            map.insert(QString::number(id), *status);
        }
    }
    return ScriptedAnswer::data(QJsonObject{{"mapSerieStatus", map}});
}

} // namespace qv::local
