/*
 * Answers the free training requests from the player's game records instead of a stored list of
 * tournaments. Finished games are grouped into tournaments for the archive pages and added up per
 * result type for the summary. The shared tournament book holds two things besides: the time of
 * each player's last reset per result type, which the summary uses to leave out older deals while
 * the archives still list them, and the players whose history has been dealt with. playHistory
 * plays out that history as ordinary games, so archives and summary pick it up without special
 * handling.
 */
#include "services/LocalTrainingRoutes.h"

#include "core/GameServer.h"
#include "services/LocalArchivePage.h"
#include "services/LocalGameRoutes.h"
#include "services/LocalResultRoutes.h"
#include "state/DealIds.h"
#include "state/LocalServerState.h"

#include <QDateTime>
#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace qv::local {

namespace {

const QString kResult = QStringLiteral("result");
const QString kSeeded = QStringLiteral("trainingSeeded");
const QString kResets = QStringLiteral("trainingResets");

bool isTraining(const LocalGameRecord& game) {
    return game.record.value(QLatin1String("categoryID")).toInteger() == LocalTrainingRoutes::kCategory;
}

// Each tournament's deals as the player finished them, in the order they were played.
struct Played {
    QString tournamentID;
    qint64 resultType = 1;
    // The latest "date" among the tournament's finished games, in milliseconds; it orders the
    // archive and serves as the entry's date.
    qint64 lastPlay = 0;
    QList<std::pair<qint64, QString>> deals; // index, deal id
};

// Unfinished games are skipped, so a tournament appears once its first deal is finished. Its
// result type comes from the first of its games found here, with 1 for a record that has none.
QList<Played> playedTournaments(const LocalServerState& state, qint64 playerID) {
    QList<Played> out;
    for (const auto& game : state.games().gamesOf(playerID)) {
        if (!game->finished || !isTraining(*game))
            continue;
        auto it = std::find_if(out.begin(), out.end(),
                               [&](const Played& p) { return p.tournamentID == game->tournamentID; });
        if (it == out.end()) {
            out.append(Played{
                game->tournamentID, game->record.value(QLatin1String("resultType")).toInteger(1), 0, {}});
            // Appending may move the list's storage, so the iterator is taken anew instead of
            // reusing the old end.
            it = out.end() - 1;
        }
        it->lastPlay = std::max(it->lastPlay, game->record.value(QLatin1String("date")).toInteger());
        const QString dealID = game->record.value(QLatin1String("dealIDstr")).toString();
        // A deal id that cannot be split gets the index of an empty Parts, so the deal stays in
        // the list instead of being lost.
        it->deals.append({DealIds::split(dealID).value_or(DealIds::Parts{}).index, dealID});
    }
    // Pairs compare by index first and by deal id on equal indexes, so the order does not depend
    // on how the games were stored.
    for (Played& p : out)
        std::sort(p.deals.begin(), p.deals.end());
    // Newest first; the stable sort leaves tournaments with the same last play in the order they
    // were found.
    std::stable_sort(out.begin(), out.end(),
                     [](const Played& a, const Played& b) { return a.lastPlay > b.lastPlay; });
    return out;
}

// JSON keys are strings. The reset route writes with this key and totals reads with it, so both
// have to go through here.
QString typeKey(qint64 resultType) {
    return QString::number(resultType);
}

} // namespace

LocalTrainingRoutes::LocalTrainingRoutes(GameServer& server, LocalServerState& state, LocalGameRoutes& games)
    : QObject(&server)
    , m_state(state)
    , m_games(games) {
    server.addRoute(kResult, QStringLiteral("getTrainingSummary2"), [this](const RecordedRequest& r) {
        // An unknown session is looked up as player 0 rather than refused.
        return ScriptedAnswer::data(totals(m_state, m_state.playerFor(r).value_or(0)));
    });

    server.addRoute(kResult, QStringLiteral("resetLastResultForPlayer"), [this](const RecordedRequest& r) {
        const QJsonObject in = r.json();
        // A missing type becomes 0 and is refused below with the other values that are neither 1
        // nor 2.
        const qint64 type = in.value(QLatin1String("resultType")).toInteger(0);
        if (in.value(QLatin1String("categoryID")).toInteger() != kCategory || (type != 1 && type != 2))
            return ScriptedAnswer::exception(QStringLiteral("COMMON_PARAMETER_NOT_VALID"),
                                             QStringLiteral("categoryID or resultType"));
        const qint64 playerID = m_state.playerFor(r).value_or(0);
        if (playerID <= 0)
            return ScriptedAnswer::data(QJsonObject{{"status", false}});
        // The deals finished so far no longer count; the games themselves stay.
        qint64 newest = 0;
        // Takes in unfinished games and both result types, so the reset time is not earlier than
        // any training game on record.
        for (const auto& game : m_state.games().gamesOf(playerID))
            if (isTraining(*game))
                newest = std::max(newest, game->record.value(QLatin1String("date")).toInteger());
        QJsonObject& book = m_state.tournamentBook();
        QJsonObject resets = book.value(kResets).toObject();
        QJsonObject mine = resets.value(QString::number(playerID)).toObject();
        // A game's date can lie ahead of the clock, and totals leaves out dates up to and
        // including the reset. With a newest game at 5000 and a clock at 4000, storing 5000 still
        // excludes that game, where 4000 would let it count.
        mine.insert(typeKey(type), std::max(newest, QDateTime::currentMSecsSinceEpoch()));
        resets.insert(QString::number(playerID), mine);
        book.insert(kResets, resets);
        m_state.save();
        return ScriptedAnswer::data(QJsonObject{{"status", true}});
    });
}

// An empty optional means the request is for another category and is left to the caller; a bad
// page in this category gets a refusal instead.
std::optional<ScriptedAnswer> LocalTrainingRoutes::archives(const RecordedRequest& r) {
    const QJsonObject in = r.json();
    if (in.value(QLatin1String("categoryID")).toInteger() != kCategory)
        return std::nullopt;
    const std::optional<ArchivePage> page = ArchivePage::of(in);
    if (!page)
        return ArchivePage::refusal();
    const qint64 playerID = m_state.playerFor(r).value_or(0);
    const QList<Played> all = playedTournaments(m_state, playerID);
    // The entry is built inside the callback, so a standing is worked out just for the rows the
    // page asks for.
    return page->answer(all.size(), [&](qint64 i) {
        const Played& p = all.at(i);
        const LocalResultRoutes::Standing place =
            LocalResultRoutes::standing(m_state, playerID, p.tournamentID, p.resultType);
        // Counts finished deals. Until the count reaches kDealCount the entry shows rank -1,
        // though it already carries the result so far.
        const bool finished = p.deals.size() >= LocalGameRoutes::kDealCount;
        QJsonArray deals;
        for (const auto& deal : p.deals)
            deals.append(deal.second);
        return QJsonObject{{"tournamentID", p.tournamentID},
                           {"date", p.lastPlay},
                           {"finished", finished},
                           // A tournament is ranked once all its deals are played.
                           {"rank", finished ? place.rank : -1},
                           {"nbPlayers", place.players},
                           {"result", place.result},
                           {"resultType", p.resultType},
                           {"countDeal", LocalGameRoutes::kDealCount},
                           {"listPlayedDeals", deals}};
    });
}

// Goes through the finished training games played since the last reset of their type. A deal's
// result is the player's own row in that deal's field; a deal without such a row is not counted.
QJsonObject LocalTrainingRoutes::totals(LocalServerState& state, qint64 playerID) {
    const QJsonObject resets =
        state.tournamentBook().value(kResets).toObject().value(QString::number(playerID)).toObject();
    struct Sum {
        qint64 deals = 0;
        double total = 0;
    };
    // Index 0 holds result type 1 and index 1 holds type 2, hence the "type - 1" below.
    Sum sums[2];
    for (const auto& game : state.games().gamesOf(playerID)) {
        if (!game->finished || !isTraining(*game))
            continue;
        // Forces the type to 1 or 2, which keeps the array index in range: a missing type counts
        // as 1, and any other value as 2.
        const qint64 type = game->record.value(QLatin1String("resultType")).toInteger(1) == 1 ? 1 : 2;
        // A player without a reset has 0 here, so games with a positive date count.
        if (game->record.value(QLatin1String("date")).toInteger() <= resets.value(typeKey(type)).toInteger())
            continue;
        const QString dealID = game->record.value(QLatin1String("dealIDstr")).toString();
        for (const LocalResultRoutes::Row& row : LocalResultRoutes::fieldOf(state, dealID, type))
            if (row.playerID == playerID) {
                ++sums[type - 1].deals;
                sums[type - 1].total += row.result;
                break;
            }
    }
    const Sum& mp = sums[0];
    const Sum& imp = sums[1];
    // The two figures differ in kind: MP is an average, so 40, 50 and 60 give 50, while IMP is a
    // sum rounded to two decimals, so 1.234 and 2.5 give 3.73. The check on the deal count avoids
    // dividing by zero.
    return QJsonObject{{"nbPlayedDealMP", mp.deals},
                       {"cumulResultMP", mp.deals > 0 ? mp.total / double(mp.deals) : 0.0},
                       {"nbPlayedDealIMP", imp.deals},
                       {"cumulResultIMP", std::round(imp.total * 100.0) / 100.0}};
}

// Runs once per player: the player is marked on the first call, and later calls return at the
// mark. Ids of zero or less stand for no player and are ignored.
void LocalTrainingRoutes::playHistory(qint64 playerID) {
    if (playerID <= 0)
        return;
    QJsonObject& book = m_state.tournamentBook();
    QJsonArray seeded = book.value(kSeeded).toArray();
    if (seeded.contains(playerID))
        return;
    // Marked before the check for existing games, so a player with a history of his own is not
    // looked at again.
    seeded.append(playerID);
    book.insert(kSeeded, seeded);
    // A player who has played free training already has a history of his own.
    const auto games = m_state.games().gamesOf(playerID);
    if (std::any_of(games.begin(), games.end(), [](const auto& game) { return isTraining(*game); })) {
        m_state.save();
        return;
    }
    // Stays value-initialized if no start has the training category; if several had it, the last
    // would be used.
    LocalGameRoutes::Start start{};
    for (const LocalGameRoutes::Start& s : LocalGameRoutes::starts())
        if (s.category == kCategory)
            start = s;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Oldest first, so that each kind's last tournament is the one left at its first deal.
    for (qint64 day = kSeedTournaments; day >= 1; --day)
        for (qint64 type : {1, 2})
            m_games.playOut(playerID, start, QString(), type, LocalGameRoutes::kDealCount,
                            now.addDays(-day).addSecs(-3600 * type));
    // A single deal each, dated one and two hours ago: later than the tournaments above, so these
    // unfinished ones head the archive.
    for (qint64 type : {1, 2})
        m_games.playOut(playerID, start, QString(), type, 1, now.addSecs(-3600 * type));
    m_state.save();
}

} // namespace qv::local
