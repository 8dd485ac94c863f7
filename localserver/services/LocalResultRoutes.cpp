/*
 * Answers result requests by comparing a player's finished games with the others played on the
 * same deals and with a table played by robots. Nothing is ranked in advance: each request builds
 * the field of a deal from the stored records, scores each row against the rest, then ranks the
 * rows. Those fields feed the groups of equal contracts and the tournament standings, and
 * dealResultSummary puts them together with the par and the texts. A result type of 1 means match
 * points, and other values are scored in IMPs. The robots' records are shared by the whole process
 * behind a mutex, and a par found late is written back into the stored games.
 */
#include "services/LocalResultRoutes.h"

#include "core/GameServer.h"
#include "engine/LocalBoard.h"
#include "engine/LocalGame.h"
#include "engine/LocalPar.h"
#include "engine/LocalScoring.h"
#include "services/LocalChatRoomRoutes.h"
#include "services/LocalGameRoutes.h"
#include "services/LocalParSolver.h"
#include "state/DealIds.h"
#include "state/LocalModeStore.h"
#include "state/LocalServerState.h"

#include <QCache>
#include <QDateTime>
#include <QJsonArray>
#include <QMutex>
#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>

namespace qv::local {

namespace {

const QString kResult = QStringLiteral("result");
// Bounds the loop in robotsRecord, so a game that never finishes gives an empty record instead of
// blocking the request.
constexpr int kRobotPlayCap = 400;

// The robots play the same cards the same way every time, so a deal is played out once while it is
// looked at; those not looked at for a while go, as a server that runs for weeks sees every deal.
struct RobotsRecords {
    // Needed for lookups as well as inserts, since QCache reorders its entries by last use when
    // one is read.
    QMutex mutex;
    // Each record is inserted at the default cost of 1, so the limit is a number of records.
    QCache<QString, QJsonObject> kept{LocalResultRoutes::kRobotsRecordsKept};
};
// Built on the first call, which C++ makes thread-safe, and shared by the static methods that have
// no object to keep it in.
RobotsRecords& robotsRecords() {
    static RobotsRecords records;
    return records;
}

ScriptedAnswer notPlayed() {
    return ScriptedAnswer::exception(QStringLiteral("RESULT_DEAL_NOT_PLAYED"),
                                     QStringLiteral("deal not played"));
}

// "D<number>-<index>": the tournament's number and the deal's position.
// A card "AS" with its suit as a tag: "A{S}".
QString taggedCard(const QString& card) {
    // Too short to hold a rank and a suit, so it is returned as it came. Otherwise "TH" becomes
    // "10{H}".
    if (card.size() < 2)
        return card;
    const QString rank = card.at(0) == QLatin1Char('T') ? QStringLiteral("10") : QString(card.at(0));
    return rank + QStringLiteral("{%1}").arg(card.at(1));
}

// "1 trick", "9 tricks".
QString tricksOf(qint64 count) {
    return count == 1 ? QStringLiteral("1 trick") : QStringLiteral("%1 tricks").arg(count);
}

// An unknown or empty letter comes back unchanged.
QString seatName(const QString& letter) {
    static const QHash<QString, QString> names{{QStringLiteral("N"), QStringLiteral("North")},
                                               {QStringLiteral("E"), QStringLiteral("East")},
                                               {QStringLiteral("S"), QStringLiteral("South")},
                                               {QStringLiteral("W"), QStringLiteral("West")}};
    return names.value(letter, letter);
}

// A missing contract counts as passed out, like "PA"; "4S" becomes "{4S}".
QString contractTag(const QJsonObject& game) {
    const QString contract = game.value(QLatin1String("contract")).toString();
    return contract.isEmpty() || contract == QLatin1String("PA") ? QStringLiteral("{PA}")
                                                                 : QStringLiteral("{%1}").arg(contract);
}

} // namespace

LocalResultRoutes::LocalResultRoutes(GameServer& server, LocalServerState& state, LocalParSolver& pars)
    : QObject(&server)
    , m_state(state)
    , m_pars(pars) {
    server.addRoute(kResult, QStringLiteral("getDealResultSummary"), [this](const RecordedRequest& r) {
        const QJsonObject in = r.json();
        const QString dealID = in.value(QLatin1String("dealID")).toString();
        const qint64 nbMax = in.value(QLatin1String("nbMaxMostPlayedContracts")).toInteger(5);
        // Zero is accepted and gives a summary without contracts; only a negative limit is
        // refused. A missing category is read as -1, which matches any category.
        if (dealID.isEmpty() || nbMax < 0)
            return ScriptedAnswer::exception(QStringLiteral("COMMON_PARAMETER_NOT_VALID"),
                                             QStringLiteral("dealID"));
        const auto summary = dealResultSummary(m_state.playerFor(r).value_or(0), dealID,
                                               in.value(QLatin1String("categoryID")).toInteger(-1), nbMax);
        return summary ? ScriptedAnswer::data(*summary) : notPlayed();
    });
    // A tournament's results as the summary of the deal the player finished last in it shows them.
    server.addRoute(kResult, QStringLiteral("getResultDealForTournament"), [this](const RecordedRequest& r) {
        const QJsonObject in = r.json();
        const QString tournamentID = in.value(QLatin1String("tournamentIDstr")).toString();
        const qint64 playerID = m_state.playerFor(r).value_or(0);
        QString last;
        // Starting below zero lets a game without a date, read as 0, still be chosen. Of equal
        // dates the first game stays.
        qint64 lastDate = -1;
        for (const auto& game : m_state.games().gamesOf(playerID))
            if (game->finished && !tournamentID.isEmpty() && game->tournamentID == tournamentID &&
                game->record.value(QLatin1String("date")).toInteger() > lastDate) {
                lastDate = game->record.value(QLatin1String("date")).toInteger();
                last = game->record.value(QLatin1String("dealIDstr")).toString();
            }
        // Only the "result" part of the summary is used below, so one contract is enough.
        const auto summary =
            last.isEmpty()
                ? std::nullopt
                : dealResultSummary(playerID, last, in.value(QLatin1String("categoryID")).toInteger(-1), 1);
        if (!summary)
            return notPlayed();
        return ScriptedAnswer::data(
            QJsonObject{{"resultDealTournament", summary->value(QLatin1String("result"))}});
    });
}

// Scores one result against the others on the deal, whose list must not hold the score itself.
// Match points give the share of the field beaten, a tie counting half: 420 against 420, 170 and
// -50 is (0.5 + 1 + 1) / 3, about 0.83. IMPs give the average of the IMPs won or lost against each
// other result, rounded to two decimals.
double LocalResultRoutes::resultAgainst(qint64 score, const QList<qint64>& others, qint64 resultType) {
    if (score == kForfeitScore) {
        if (resultType == 1)
            return 0.0;
        // In IMPs as in match points a forfeit is worth no more than the worst result played on the
        // deal (the lowest score, IMPs rising with the score): leaving a deal never beats playing it.
        QList<qint64> played;
        for (qint64 other : others)
            if (other != kForfeitScore)
                played.append(other);
        const auto lowest = std::min_element(played.cbegin(), played.cend());
        // With nothing but forfeits on the deal there is no worst result to take, so the forfeit
        // is worth zero.
        if (lowest == played.cend())
            return 0.0;
        const qint64 worst = *lowest;
        // Only one occurrence goes, so another table with the same lowest score stays as an
        // opponent. For a forfeit against 100 and -50, the -50 is scored against 100 alone, and
        // the forfeit gets that negative result.
        played.removeAt(lowest - played.cbegin());
        return std::min(0.0, resultAgainst(worst, played, resultType));
    }
    double total = 0;
    int count = 0;
    for (qint64 other : others) {
        if (other == kForfeitScore) {
            // Everyone beats a forfeit in match points; in IMPs it is left out.
            if (resultType == 1) {
                total += 1.0;
                ++count;
            }
            continue;
        }
        total += resultType == 1 ? (score > other    ? 1.0
                                    : score == other ? 0.5
                                                     : 0.0)
                                 : double(LocalScoring::imps(score - other));
        ++count;
    }
    // Nobody to compare with: half the points in match points, zero in IMPs. In IMPs this also
    // happens when all the others forfeited, and it keeps the division below from dividing by
    // zero.
    if (count == 0)
        return resultType == 1 ? 0.5 : 0.0;
    return resultType == 1 ? total / count : std::round(total / count * 100.0) / 100.0;
}

bool LocalResultRoutes::robotsTableJoins(const QJsonObject& played) {
    // A duel's deal is played by its two players alone; against the robot, its game is the
    // robots' table already.
    return played.value(QLatin1String("categoryID")).toInteger() != LocalGameRoutes::kDuelCategory;
}

// Gives the record of the deal as four robots play it, from the cache or by playing it out now.
// The result is an empty object when the record lacks the cards, dealer or vulnerability, or when
// the play does not finish; callers then leave the robots out.
QJsonObject LocalResultRoutes::robotsRecord(const QJsonObject& played) {
    const QString distribution = played.value(QLatin1String("plainDistribution")).toString();
    const QString dealer = played.value(QLatin1String("dealer")).toString();
    const QString vulnerability = played.value(QLatin1String("vulnerability")).toString();
    // The first characters of dealer and vulnerability are read below, which needs non-empty
    // strings.
    if (distribution.isEmpty() || dealer.isEmpty() || vulnerability.isEmpty())
        return {};
    const qint64 index = played.value(QLatin1String("index")).toInteger(1);
    const QString dealID = played.value(QLatin1String("dealIDstr")).toString();
    // The deal's ID and index are part of the key because the kept record carries them, besides
    // the cards, dealer and vulnerability that shape the play.
    const QString key =
        QStringLiteral("%1|%2|%3|%4|%5").arg(dealID, dealer, vulnerability, distribution).arg(index);
    RobotsRecords& records = robotsRecords();
    {
        // The record is copied while the lock is held, as another thread's insert could evict it
        // afterwards. The lock is then released for the play, so a long game does not hold up
        // other lookups; two threads may play the same deal, and the later insert replaces the
        // earlier one.
        const QMutexLocker lock(&records.mutex);
        if (const QJsonObject* known = records.kept.object(key))
            return *known;
    }
    LocalGame game(LocalBoard(index, dealer.at(0), vulnerability.at(0), distribution),
                   std::array<qint64, 4>{kRobotsID, -3, -5, -4});
    // Played as the player's made-up history is, so that the two compare on the same play.
    game.setLatePlaySearch(false);
    for (int i = 0; i < kRobotPlayCap && !game.isFinished(); ++i)
        game.playRobot();
    // An unfinished game is not kept, so the next request tries it again.
    if (!game.isFinished())
        return {};
    QJsonObject record = game.currentDeal(index, dealID);
    record.insert(QStringLiteral("score"), game.score());
    record.insert(QStringLiteral("nbTricks"), game.declarerTricks());
    // The field and the texts read the contract from the record, so a game without one is given
    // the same "PA" that contractTag knows.
    if (!record.contains(QStringLiteral("contract")))
        record.insert(QStringLiteral("contract"), QStringLiteral("PA"));
    const QMutexLocker lock(&records.mutex);
    // The cache takes ownership of the new object and deletes it on eviction, so the caller gets
    // its own copy.
    records.kept.insert(key, new QJsonObject(record));
    return record;
}

qsizetype LocalResultRoutes::robotsRecordsHeld() {
    RobotsRecords& records = robotsRecords();
    const QMutexLocker lock(&records.mutex);
    return records.kept.size();
}

// Gives the par as text, looking first in the record, then among the solver's known results. If
// neither has it, the solver is asked for the deal and a waiting message is returned. Although
// const, this can change and save stored games through the state it refers to.
QString LocalResultRoutes::parOf(const QJsonObject& played) const {
    const QString distribution = played.value(QLatin1String("plainDistribution")).toString();
    const QString dealer = played.value(QLatin1String("dealer")).toString();
    const QString vulnerability = played.value(QLatin1String("vulnerability")).toString();
    if (distribution.isEmpty())
        return QString();
    QJsonObject kept = played.value(QLatin1String("par")).toObject();
    if (kept.isEmpty()) {
        const std::optional<QJsonObject> known = m_pars.known(distribution, dealer, vulnerability);
        if (!known) {
            // Never waited for: a later answer has the par, and the player is told so meanwhile.
            m_pars.deal(distribution, dealer, vulnerability);
            return QStringLiteral("Still being worked out: open this result again in a moment.");
        }
        kept = *known;
        bool changed = false;
        // The lookup goes by cards alone, while the par also depends on dealer and vulnerability,
        // so both are checked here. Each matching game without a par gets it, other players' games
        // included, and later requests find it in the record.
        for (const auto& game : m_state.games().finishedWithCards(distribution))
            if (game->record.value(QLatin1String("dealer")).toString() == dealer &&
                game->record.value(QLatin1String("vulnerability")).toString() == vulnerability &&
                !game->record.contains(QLatin1String("par"))) {
                game->record.insert(QStringLiteral("par"), kept);
                m_state.games().touch(game->gameID);
                changed = true;
            }
        // Saved once after the loop, and only if some record was changed.
        if (changed)
            m_state.save();
    }
    const QString text = LocalPar::textOf(kept);
    return text.isEmpty() ? QStringLiteral("None was found for this deal.") : text;
}

// Builds the rows of a deal in three passes that depend on each other: first collect the finished
// games and the robots' table, then score each row against the rest, then rank by those results.
// An unplayed deal gives an empty list, as the robots alone make no field and their record is
// derived from the first row.
QList<LocalResultRoutes::Row> LocalResultRoutes::fieldOf(const LocalServerState& state, const QString& dealID,
                                                         qint64 resultType) {
    QList<Row> rows;
    for (const auto& game : state.games().finishedOfDeal(dealID))
        if (game->record.value(QLatin1String("dealIDstr")).toString() == dealID)
            rows.append({game->record, game->playerID, game->record.value(QLatin1String("score")).toInteger(),
                         0, -1});
    if (rows.isEmpty())
        return rows;
    if (robotsTableJoins(rows.first().game))
        if (const QJsonObject robots = robotsRecord(rows.first().game); !robots.isEmpty())
            rows.append({robots, kRobotsID, robots.value(QLatin1String("score")).toInteger(), 0, -1});

    // A row leaves itself out by position, not by score, so that other players with the same score
    // still count as ties. The robots' row must already be in the list, as it changes everyone's
    // result.
    for (int i = 0; i < rows.size(); ++i) {
        QList<qint64> others;
        for (int j = 0; j < rows.size(); ++j)
            if (j != i)
                others.append(rows.at(j).score);
        rows[i].result = resultAgainst(rows.at(i).score, others, resultType);
    }
    // A deal left ranks below every result played on it, also one its IMPs tie with.
    for (Row& row : rows) {
        const bool left = row.score == kForfeitScore;
        // The rank is one more than the number of better rows, so ties share a rank and the next
        // one skips: 0.8, 0.5, 0.5, 0.1 rank 1, 2, 2, 4. In IMPs one played game and one forfeit
        // both get 0, and the forfeit still ranks second.
        qint64 better = 0;
        for (const Row& other : rows)
            better += other.result > row.result ||
                              (left && other.score != kForfeitScore && other.result == row.result)
                          ? 1
                          : 0;
        row.rank = better + 1;
    }
    return rows;
}

// Groups the rows that share contract, declarer and score, with all forfeits in one group. Each
// group points to a row inside the given field, so the list must outlive the groups and stay
// unchanged while they are used.
QList<LocalResultRoutes::ContractGroup> LocalResultRoutes::mostPlayed(const QList<Row>& field,
                                                                      qint64 playerID) {
    const auto keyOf = [](const Row& r) {
        return r.score == kForfeitScore ? QStringLiteral("forfeit")
                                        : QStringLiteral("%1/%2/%3")
                                              .arg(r.game.value(QLatin1String("contract")).toString(),
                                                   r.game.value(QLatin1String("declarer")).toString())
                                              .arg(r.score);
    };
    // The hash has no order of its own; this list keeps the order in which the groups first
    // appeared, which the stable sort then preserves for equal groups.
    QList<QString> keys;
    QHash<QString, ContractGroup> byKey;
    for (const Row& row : field) {
        const QString key = keyOf(row);
        ContractGroup& group = byKey[key];
        if (group.count++ == 0)
            keys.append(key);
        // The first row stands for its group unless the player is in it, whose own row then takes
        // over. The summary relies on this to find the player's group.
        if (!group.row || row.playerID == playerID)
            group.row = &row;
    }
    QList<ContractGroup> groups;
    for (const QString& key : keys)
        groups.append(byKey.value(key));
    // The largest group comes first; between groups of the same size, the one whose row ranks
    // better.
    std::stable_sort(groups.begin(), groups.end(), [](const ContractGroup& a, const ContractGroup& b) {
        if (a.count != b.count)
            return a.count > b.count;
        return a.row->rank < b.row->rank;
    });
    return groups;
}

// Adds up each player's results over the deals of a tournament that someone has finished, and
// ranks the players. The robots take part as one more player, under their own ID.
QHash<qint64, LocalResultRoutes::Standing>
LocalResultRoutes::standings(const LocalServerState& state, const QString& tournamentID, qint64 resultType) {
    // A set, because many games share a deal and its whole field must be added only once.
    QSet<QString> deals;
    for (const auto& game : state.games().finishedIn(tournamentID))
        if (game->tournamentID == tournamentID)
            deals.insert(game->record.value(QLatin1String("dealIDstr")).toString());
    struct Sum {
        qint64 played = 0;
        double total = 0;
    };
    QHash<qint64, Sum> sums;
    for (const QString& dealID : deals)
        for (const Row& row : fieldOf(state, dealID, resultType)) {
            Sum& sum = sums[row.playerID];
            ++sum.played;
            sum.total += row.result;
        }
    // Match points are averaged over the deals played, IMPs are summed: 0.6 and 0.4 give 0.5,
    // while 5.33 and -2 give 3.33. Ranking and the shown result both start from this value.
    const auto value = [resultType](const Sum& sum) {
        return resultType == 1 && sum.played > 0 ? sum.total / double(sum.played) : sum.total;
    };
    QHash<qint64, Standing> out;
    for (auto it = sums.cbegin(); it != sums.cend(); ++it) {
        Standing place;
        place.players = sums.size();
        place.played = it->played;
        place.result = resultType == 1 ? value(*it) : std::round(value(*it) * 100.0) / 100.0;
        qint64 better = 0;
        for (const Sum& sum : std::as_const(sums))
            better += value(sum) > value(*it) ? 1 : 0;
        place.rank = better + 1;
        out.insert(it.key(), place);
    }
    return out;
}

// Takes the robots out of the ranking without dropping their entry: they get rank -1, and the
// others are ranked and counted as if they were not there. With the robots first, A second and B
// third, A becomes first and B second of two.
void LocalResultRoutes::rankRobotsApart(QHash<qint64, Standing>& places) {
    // The ranks are overwritten in the loop, so the comparisons need this copy of the old ones.
    const QHash<qint64, Standing> all = places;
    for (auto it = places.begin(); it != places.end(); ++it) {
        qint64 better = 0;
        for (auto other = all.cbegin(); other != all.cend(); ++other)
            better += other.key() != kRobotsID && other->rank < all.value(it.key()).rank;
        it->rank = it.key() == kRobotsID ? -1 : better + 1;
        it->players = all.size() - (all.contains(kRobotsID) ? 1 : 0);
    }
}

LocalResultRoutes::Standing LocalResultRoutes::standing(const LocalServerState& state, qint64 playerID,
                                                        const QString& tournamentID, qint64 resultType,
                                                        bool robotsApart) {
    QHash<qint64, Standing> all = standings(state, tournamentID, resultType);
    if (robotsApart) {
        rankRobotsApart(all);
        return all.value(playerID);
    }
    Standing out = all.value(playerID);
    // Set here again so that a player without a result in the tournament also gets the number of
    // players.
    out.players = all.size();
    return out;
}

// Gives no summary when the ID cannot be split, when the player has not finished the deal, or when
// it belongs to another category than the one asked for. A negative category accepts any.
std::optional<QJsonObject> LocalResultRoutes::dealResultSummary(qint64 playerID, const QString& dealID,
                                                                qint64 category, qint64 nbMax) const {
    const auto split = DealIds::split(dealID);
    if (!split)
        return std::nullopt;
    // The player's finished games of this tournament, by deal.
    QHash<QString, QJsonObject> mine;
    for (const auto& game : m_state.games().gamesOf(playerID))
        if (game->finished)
            mine.insert(game->record.value(QLatin1String("dealIDstr")).toString(), game->record);
    const auto own = mine.constFind(dealID);
    if (own == mine.constEnd())
        return std::nullopt;
    // The record's own category counts; the requested one only stands in when the record has none,
    // and then the check below passes.
    const qint64 tournamentCategory = own->value(QLatin1String("categoryID")).toInteger(category);
    if (category >= 0 && tournamentCategory != category)
        return std::nullopt;
    const qint64 resultType = own->value(QLatin1String("resultType")).toInteger(1);
    const qint64 dealCount = LocalGameRoutes::dealCountOf(*own);

    QJsonArray dealIDs;
    QJsonArray details;
    // Deals are numbered from 1. One the player has not finished is listed as not played and
    // carries no rank or result, so the list keeps its full length without giving away the field.
    for (qint64 index = 1; index <= dealCount; ++index) {
        const QString id = DealIds::of(split->tournamentID, index);
        dealIDs.append(id);
        QJsonObject detail{{"dealIDstr", id}, {"dealIndex", index}, {"resultType", resultType}};
        const auto game = mine.constFind(id);
        if (game == mine.constEnd()) {
            detail.insert(QStringLiteral("played"), false);
            details.append(detail);
            continue;
        }
        const QList<Row> field = fieldOf(m_state, id, resultType);
        const auto me =
            std::find_if(field.begin(), field.end(), [&](const Row& r) { return r.playerID == playerID; });
        detail.insert(QStringLiteral("played"), true);
        for (const char* key : {"contract", "declarer", "nbTricks", "score"})
            if (game->contains(QLatin1String(key)))
                detail.insert(QLatin1String(key), game->value(QLatin1String(key)));
        // A passed-out deal may have no declarer; the key is sent all the same, as an empty
        // string.
        if (!detail.contains(QStringLiteral("declarer")))
            detail.insert(QStringLiteral("declarer"), QString());
        detail.insert(QStringLiteral("rank"), me != field.end() ? me->rank : -1);
        detail.insert(QStringLiteral("nbTotalPlayer"), field.size());
        detail.insert(QStringLiteral("result"), me != field.end() ? me->result : 0.0);
        details.append(detail);
    }
    // A private tournament and a series rank their players among themselves.
    const Standing place = standing(m_state, playerID, split->tournamentID, resultType,
                                    tournamentCategory == LocalGameRoutes::kPrivateCategory ||
                                        LocalModeStore::isSeriesCategory(tournamentCategory));
    // The running deal, the name and the end date come from optional callbacks. Without the first
    // the index is -1; the other two keys are left out when their callback is unset or returns
    // nothing.
    QJsonObject tournament{
        {"tourIDstr", own->value(QLatin1String("tourIDstr")).toString()},
        {"categoryID", tournamentCategory},
        {"countDeal", dealCount},
        {"currentDealIndex", m_runningDeal ? m_runningDeal(playerID, split->tournamentID) : qint64(-1)},
        {"arrayDealIDstr", dealIDs},
        {"resultType", resultType},
        {"nbTotalPlayer", place.players},
        {"resultPlayer", QJsonObject{{"nbDealPlayed", place.played},
                                     {"playerID", playerID},
                                     {"rank", place.rank},
                                     {"nbTotalPlayer", place.players},
                                     {"result", place.result}}}};
    if (const auto name = m_tournamentName ? m_tournamentName(split->tournamentID) : std::nullopt)
        tournament.insert(QStringLiteral("name"), *name);
    // A set end tells the client a closed tournament; a federation's field shows only once it is over.
    if (const auto end = m_tournamentEnd ? m_tournamentEnd(playerID, split->tournamentID) : std::nullopt)
        tournament.insert(QStringLiteral("endDate"), *end);

    // The player's own row stands where its rank puts it, marked by its index.
    const QList<Row> field = fieldOf(m_state, dealID, resultType);
    const QList<ContractGroup> groups = mostPlayed(field, playerID);
    QJsonArray contracts;
    // Stays -1 when the player's group falls beyond the limit on contracts.
    qint64 indexPlayer = -1;
    for (const ContractGroup& group : groups) {
        const Row* row = group.row;
        if (contracts.size() >= nbMax)
            break;
        QJsonObject out{{"rank", row->rank},
                        {"nbTotalPlayer", field.size()},
                        {"nbPlayerSameGame", group.count},
                        {"score", row->score},
                        {"result", row->result},
                        {"resultType", resultType},
                        {"played", row->score != kForfeitScore}};
        if (row->score != kForfeitScore) {
            out.insert(QStringLiteral("contract"),
                       row->game.value(QLatin1String("contract")).toString(QStringLiteral("PA")));
            out.insert(QStringLiteral("declarer"), row->game.value(QLatin1String("declarer")).toString());
            out.insert(QStringLiteral("nbTricks"), row->game.value(QLatin1String("nbTricks")).toInteger());
            // The lead is the first entry of the play list, whose entries are separated by dashes,
            // cut to rank and suit. An empty list, as after a claim before the lead, leaves the
            // key out.
            const QString lead =
                row->game.value(QLatin1String("playList")).toString().section(QLatin1Char('-'), 0, 0);
            if (lead.size() >= 2)
                out.insert(QStringLiteral("lead"), lead.left(2));
        }
        // The robots' table has no game of its own.
        if (row->playerID > 0)
            out.insert(QStringLiteral("gameIDstr"), row->game.value(QLatin1String("gameIDstr")).toString());
        if (row->playerID == playerID)
            indexPlayer = contracts.size();
        contracts.append(out);
    }

    // The robots have no row on a duel's deal or when their play did not finish; the analysis text
    // is then empty.
    const auto robots =
        std::find_if(field.begin(), field.end(), [](const Row& r) { return r.playerID == kRobotsID; });
    const QString lead = own->value(QLatin1String("playList")).toString().section(QLatin1Char('-'), 0, 0);
    const qint64 tricks = own->value(QLatin1String("nbTricks")).toInteger();
    const QString contract = contractTag(*own);
    QString cardPlay;
    // Asked before the contract, since a forfeited game may have none and would otherwise read as
    // passed out. A played deal reads like "South played {4S}, lead A{S}: 10 tricks for the
    // declarer."
    if (own->value(QLatin1String("score")).toInteger() == kForfeitScore)
        cardPlay = QStringLiteral("The deal was forfeited.");
    else if (contract == QLatin1String("{PA}"))
        cardPlay = QStringLiteral("The deal was passed out.");
    else
        // A claim before the opening lead leaves no card to name.
        cardPlay =
            QStringLiteral("%1 played %2%3: %4 for the declarer.")
                .arg(seatName(own->value(QLatin1String("declarer")).toString()), contract,
                     lead.size() >= 2 ? QStringLiteral(", lead ") + taggedCard(lead.left(2)) : QString(),
                     tricksOf(tricks));
    const QString par = parOf(*own);
    QString analysis = robots != field.end()
                           ? QStringLiteral("At the robots' table %1 made %2, a score of %3.")
                                 .arg(contractTag(robots->game),
                                      tricksOf(robots->game.value(QLatin1String("nbTricks")).toInteger()))
                                 .arg(robots->score)
                           : QString();

    // The number of players includes the robots' table, and the number of contracts counts all
    // groups, also those the limit kept out of the list.
    QJsonObject summary{{"result", QJsonObject{{"tournament", tournament}, {"listResultDeal", details}}},
                        {"mostPlayedContracts", contracts},
                        {"indexPlayerResult", indexPlayer},
                        {"nbPlayers", field.size()},
                        {"nbContracts", groups.size()},
                        {"cardPlay", cardPlay},
                        {"par", par},
                        {"analysis", analysis},
                        {"gameID", own->value(QLatin1String("gameIDstr")).toString()}};
    // The room's ID is made from the tournament and the deal's index, not from the player, so
    // those who played the deal are sent to the same room.
    if (tournamentCategory == 15)
        summary.insert(
            QStringLiteral("chatroom"),
            QJsonObject{{"ID", LocalChatRoomRoutes::tournamentRoomID(split->tournamentID, int(split->index))},
                        {"nameTemplate", QStringLiteral("deal_comment:%1").arg(split->index)},
                        {"nbUnreadMessages", 0}});
    return summary;
}

} // namespace qv::local
