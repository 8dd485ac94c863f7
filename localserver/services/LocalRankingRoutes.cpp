/*
 * Works out rankings from formulas rather than stored tables: a seed from 1 to 480 fixes a made-up
 * player's name, country and values, so he comes out the same in a ranking page, a profile or a
 * friends' list. Accounts get their value from set figures, their totals or their duels, are
 * sorted, and are merged among the generated rows. The request handler checks the parameters and
 * the session, then takes one of two paths, a friends' page or a page of the whole ranking. Both
 * lay out and rank all their rows before cutting the page, since a rank depends on the rows above
 * it.
 */
#include "services/LocalRankingRoutes.h"

#include "core/GameServer.h"
#include "services/LocalGameRoutes.h"
#include "services/LocalPlayerStanding.h"
#include "services/LocalSeriesRanking.h"
#include "services/LocalStandingTotals.h"
#include "state/LocalDuelStore.h"
#include "state/LocalRelationStore.h"
#include "state/LocalServerState.h"

#include <QDateTime>
#include <QJsonArray>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>

namespace qv::local {

namespace {

const QString kResult = QStringLiteral("result");
// Negative, so it cannot meet a generated id, which lies above 9000000; shareLevelRanks knows the
// robot's row by this id alone.
constexpr qint64 kRobotID = -2;
// Country codes of the generated players, the local player's country first.
const std::array<const char*, 60> kCountries = {
    "FR", "US", "GB", "DE", "IT", "ES", "NL", "BE", "CH", "PL", "SE", "NO", "DK", "FI", "PT",
    "TR", "CZ", "AT", "IE", "CA", "MX", "BR", "AR", "CL", "AU", "NZ", "JP", "CN", "IN", "IL",
    "GR", "HU", "RO", "BG", "HR", "SI", "SK", "RS", "UA", "LT", "LV", "EE", "IS", "LU", "MA",
    "TN", "EG", "ZA", "SG", "HK", "TW", "KR", "TH", "ID", "PH", "VE", "CO", "PE", "UY", "MC"};
// The sizes 16 and 12 of this list and the next are repeated as plain numbers in generatedPseudo:
// a shorter list would make at() throw there, and names added at the end would not be drawn.
const std::array<const char*, 16> kFirst = {"Anna",  "Bram", "Chloe", "Dario", "Elin", "Farid",
                                            "Greta", "Hugo", "Ines",  "Jonas", "Kaja", "Luca",
                                            "Mila",  "Nils", "Olga",  "Pavel"};
const std::array<const char*, 12> kSecond = {"Bridge", "Spade", "Heart", "Club", "Trump",  "Slam",
                                             "Ace",    "King",  "Queen", "Jack", "Rubber", "Finesse"};
// In the order of the ranks: the first sixth of a series ranking shows the first entry, the last
// sixth the last.
const std::array<const char*, 6> kSeries = {"S01", "S03", "S05", "S07", "S09", "SNC"};
// A generated player's id is this base plus his seed, 9000001 to 9000480, so subtracting it gives
// back the seed that the formulas start from.
constexpr qint64 kGeneratedBase = kLocalGeneratedBase;

// The types a request may name, parted by single spaces: the handler splits on the space and wants
// an exact match, so a doubled space would let an empty type through. A type that valueFor does
// not tell apart gets the points curve.
QString typeList() {
    return QStringLiteral("PTS_QV SERIE PERFORMANCE DUEL DUEL_ULVANE COUNTRY FFB FSB NBF TBF EBU WBF EBL FPB "
                          "RBBF AEB CBS PBU ACBL SBF DBF");
}

// The score of rank r in a ranking of the type, falling with the rank.
double valueFor(const QString& type, qint64 rank, qint64 count) {
    // Runs evenly from 1 at rank 1 down to 1/count at the last rank, so count must not be 0. Of
    // 480 players, rank 241 has 240/480, a half: 0.55 in performance, 200 duel wins or 6250
    // points.
    const double share = double(count - rank + 1) / double(count);
    if (type == u"PERFORMANCE")
        return 0.35 + 0.4 * share;
    // Cut to whole wins, so neighbours can be level. Of 480 players the last has 400/480, cut to
    // 0, and the one before him 800/480, cut to 1.
    if (type == u"DUEL" || type == u"DUEL_ULVANE")
        return double(qint64(400 * share));
    if (type == u"TBF" || type == u"PBU" || type == u"ACBL")
        return 20 * share * share + 0.005 * double(rank % 7);
    // The square spreads the top and crowds the bottom: of 480 players, rank 1 has 25000, rank 2
    // has 24895 and the last 0.
    return double(qint64(25000 * share * share));
}

// The value follows from the row's rank unless one is given. wholeRanking gives one, because
// accounts placed above a generated player push his rank down while his value must stay that of
// his seed.
QJsonObject playerRow(const QString& type, qint64 rank, qint64 count, qint64 id, const QString& pseudo,
                      qint64 seed, std::optional<double> value = std::nullopt) {
    // The remainder by 23 keeps generated players to the first 23 countries of the list, and as 7
    // and 23 share no factor, 23 seeds in a row meet each of these once. Seed 1 gives index 7, BE.
    QJsonObject row{{"playerID", id},
                    {"rank", rank},
                    {"playerPseudo", pseudo},
                    {"countryCode", QString::fromLatin1(kCountries.at(std::size_t(seed * 7 % 23)))},
                    {"avatarPresent", seed % 3 != 0},
                    // Nobody stands behind a generated player: shown online, he would be invited to
                    // play with the player, which only an account can take.
                    {"connected", false}};
    // A series row carries no value. Dividing by count + 1 keeps the index below 6: with 480
    // players, rank 80 gives 480 / 481 = 0, rank 81 gives 486 / 481 = 1 and rank 480 gives 2880 /
    // 481 = 5.
    if (type == u"SERIE")
        row.insert("serie",
                   QString::fromLatin1(kSeries.at(std::size_t(rank * kSeries.size() / (count + 1)))));
    else
        row.insert("value", value.value_or(valueFor(type, rank, count)));
    return row;
}

// valueOf reads an account's points and performance without regard to a period, so a request for
// the previous one must not place accounts by them.
bool placedType(const QString& type, const QString& options) {
    return (type == u"PTS_QV" || type == u"PERFORMANCE") &&
           !options.contains(QLatin1String("PREVIOUS_PERIOD"));
}

// Both rankings count wins, but the robot has a row of his own in DUEL alone.
bool duelType(const QString& type) {
    return type == u"DUEL" || type == u"DUEL_ULVANE";
}

// The lists give 16 x 12 = 192 pairs, after which the names come round again and the number tells
// them apart: seed 1 is BramBridge1, seed 193 is BramBridge96. No two of the 480 share a pseudo.
// The seed must not be negative, as the remainders serve as indexes.
QString generatedPseudo(qint64 seed) {
    return QStringLiteral("%1%2%3")
        .arg(QString::fromLatin1(kFirst.at(std::size_t(seed % 16))),
             QString::fromLatin1(kSecond.at(std::size_t(seed / 16 % 12))))
        .arg(seed % 97);
}

// Rows in falling value: players level on a value share the rank of the first of them. The robot
// stands among the duellists at his wins but takes no player's place: the client shows no rank on
// his row, so the players below him keep theirs.
void shareLevelRanks(QJsonArray& rows) {
    qint64 rank = 0;
    qint64 players = 0;
    std::optional<double> previous;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QJsonObject row = rows.at(i).toObject();
        const QJsonValue value = row.value(QLatin1String("value"));
        // The rank moves on when the value changes and then jumps past all the players above:
        // values 9, 9, 7 get ranks 1, 1, 3.
        if (!value.isDouble() || !previous || value.toDouble() != *previous)
            rank = players + 1;
        // A row without a value clears it, so the rows of a series ranking are not taken as level
        // and run 1, 2, 3.
        previous = value.isDouble() ? std::optional<double>(value.toDouble()) : std::nullopt;
        row.insert(QStringLiteral("rank"), rank);
        // The row is a copy taken out of the array, so the new rank is lost unless the row is put
        // back.
        rows[i] = row;
        // With one player at 400, the robot at 398 and another player at 397, the ranks are 1, 2
        // and 2.
        if (row.value(QLatin1String("playerID")).toInteger() != kRobotID)
            ++players;
    }
}

// Rows of the whole ranking, and the index of the player's row (-1 when not ranked).
QJsonArray wholeRanking(const QString& type, const QString& options, qint64 playerID,
                        const QList<LocalRankedAccount>& accounts, qint64& playerIndex,
                        qint64& rankedPlayers) {
    QJsonArray rows;
    playerIndex = -1;
    const qint64 count = kLocalRankedPlayers;
    if (type == u"COUNTRY") {
        const qint64 minimum = options.contains(QLatin1String("COUNTRY_FILTER:100")) ? 100
                               : options.contains(QLatin1String("COUNTRY_FILTER:5")) ? 5
                                                                                     : 0;
        qint64 rank = 0;
        for (std::size_t i = 0; i < kCountries.size(); ++i) {
            // Falls from 2401 players for the first country to 41 for the sixtieth. A minimum of 5
            // thus keeps all of them, and a minimum of 100 the first 24: the 24th has 101, the
            // 25th 97.
            const qint64 nb = 2400 / qint64(i + 1) + 1;
            if (nb < minimum)
                continue;
            ++rank;
            rows.append(QJsonObject{{"rank", rank},
                                    {"countryCode", QString::fromLatin1(kCountries.at(i))},
                                    {"nbPlayer", nb},
                                    {"value", 0.62 - 0.003 * double(i)}});
        }
        // The number of ranked players, not of countries. The values fall by 0.003 a row, so no
        // two countries are level and the ranks need no sharing.
        rankedPlayers = count;
        return rows;
    }
    // Accounts stand in the points and performance rankings of the current period only; an
    // account level with a generated player stands above him.
    const QList<LocalRankedAccount> placed =
        placedType(type, options) || duelType(type) ? accounts : QList<LocalRankedAccount>();
    qsizetype next = 0;
    qint64 generated = 1;
    qint64 last = count;
    // A merge of two lists that must both be in falling value already: the accounts, as
    // localRankedAccounts sorts them, and the seeds from 1 up. An account with 25000 points goes
    // in before seed 1, who has 25000 too; shareLevelRanks then gives both rank 1 and seed 2 rank
    // 3.
    while (generated <= last || next < placed.size()) {
        // Provisional, as shareLevelRanks numbers the rows anew at the end, but the series is
        // drawn from it: no account enters the series ranking, so there it equals the seed.
        const qint64 rank = rows.size() + 1;
        if (next < placed.size() &&
            (generated > last || placed.at(next).value >= valueFor(type, generated, count))) {
            const LocalRankedAccount& a = placed.at(next++);
            // Rows are only added at the end, so the index noted here still holds when the ranking
            // is complete.
            if (a.playerID == playerID)
                playerIndex = rows.size();
            rows.append(QJsonObject{{"playerID", a.playerID},
                                    {"rank", rank},
                                    {"playerPseudo", a.pseudo},
                                    {"countryCode", a.countryCode},
                                    {"avatarPresent", a.avatar},
                                    {"connected", a.connected},
                                    {"value", a.value}});
            continue;
        }
        const qint64 seed = generated++;
        // The robot's row comes just ahead of the one of seed 4, which is added below. Seed 480 is
        // the one dropped, so without accounts the ranking still has 480 rows.
        if (type == u"DUEL" && seed == 4) {
            rows.append(playerRow(type, rank, count, kRobotID, QStringLiteral("Ulvane"), 2));
            // The last, without a win, makes room for him.
            --last;
        }
        // A generated player keeps his value whoever stands above him.
        rows.append(playerRow(type, rows.size() + 1, count, kGeneratedBase + seed, generatedPseudo(seed),
                              seed, valueFor(type, seed, count)));
    }
    shareLevelRanks(rows);
    rankedPlayers = rows.size();
    return rows;
}

// An account's own value in a points or performance ranking: what his games give, or what a test
// set on the account; none before his first deal. In a duels' ranking, his wins of the period the
// options ask for (this month's unless told), against the robot alone in its own; none without one.
std::optional<double> valueOf(LocalServerState& state, const LocalAccount& account, const QString& type,
                              const QString& options = {}) {
    if (duelType(type)) {
        const QDate today = QDateTime::currentDateTimeUtc().date();
        // Months begin at midnight UTC for all players. In March the previous period runs from 1
        // February to 1 March, and in January it starts on 1 December of the year before; from a
        // first day, addMonths has no shorter month to adjust to.
        const QDateTime month(QDate(today.year(), today.month(), 1), QTime(0, 0), Qt::UTC);
        QDateTime from = month;
        QDateTime until;
        // TOTAL is looked for first and leaves both bounds null; the current month has a start but
        // no end.
        if (options.contains(QLatin1String("TOTAL"))) {
            from = QDateTime();
        } else if (options.contains(QLatin1String("PREVIOUS_PERIOD"))) {
            from = month.addMonths(-1);
            until = month;
        }
        const qint64 wins = LocalDuelStore::winsBetween(state.accounts(), account.playerID, from, until,
                                                        type == u"DUEL_ULVANE");
        return wins > 0 ? std::optional<double>(double(wins)) : std::nullopt;
    }
    const bool performance = type == u"PERFORMANCE";
    if (!performance && type != u"PTS_QV")
        return std::nullopt;
    const QString key =
        performance ? QStringLiteral("averagePerformanceMP") : QStringLiteral("quavindelPoints");
    std::optional<double> value;
    // A figure set on the account counts even when he has played no deal, so he is ranked at once.
    // A set performance is a percentage like the computed one, and both go through the division
    // below.
    if (account.ranking.contains(key)) {
        value = account.ranking.value(key).toDouble();
    } else if (const LocalStandingTotals::Totals& totals =
                   LocalStandingTotals::of(state).totalsOf(account.playerID);
               totals.deals > 0) {
        // As the profile rounds it.
        value =
            performance ? std::round(10000.0 * totals.shares / double(totals.deals)) / 100.0 : totals.points;
    }
    // The ranking holds fractions, the profile percentages. Shares of 5.5 over 9 deals give
    // 6111.1, rounded to 6111, so 61.11 and here 0.6111; without this step the account would stand
    // above all generated players, who end at 0.75.
    if (value && performance)
        *value /= 100.0;
    return value;
}

// The player and the players he is friends with or follows, ranked by their values: the accounts
// by their games, a player the rankings make up by the figures his profile gives, a main ranking's as
// his row of the whole ranking.
QJsonObject friendsPage(LocalServerState& state, const QString& type, const QString& options, qint64 offset,
                        qint64 nbMax, const LocalAccount& account) {
    struct Entry {
        QJsonObject row;
        // Between level players, as the whole ranking orders them: the accounts first.
        qint64 order = 0;
    };
    QList<Entry> entries;
    const bool current = !options.contains(QLatin1String("PREVIOUS_PERIOD"));
    // Puts a player in when he has a value in this ranking and leaves him out without a word
    // otherwise. An account is judged by its own value and never falls through to the made-up
    // figures.
    const auto add = [&](qint64 id) {
        if (const auto a = state.accounts().byPlayerID(id)) {
            // The duels' rankings keep accounts for the previous period too, since valueOf can
            // count wins between two dates.
            if (const auto value =
                    current || duelType(type) ? valueOf(state, *a, type, options) : std::nullopt)
                entries.append(Entry{QJsonObject{{"playerID", a->playerID},
                                                 {"playerPseudo", a->pseudo},
                                                 {"countryCode", a->countryCode()},
                                                 {"avatarPresent", !a->avatar.isEmpty()},
                                                 {"connected", state.isOnline(a->playerID)},
                                                 {"value", *value}},
                                     0});
            return;
        }
        // Made-up players have one set of figures, taken as the current period's, so a friends'
        // page of the previous period holds none of them.
        const auto figures = current ? localMadeUpFigures(id) : std::nullopt;
        if (!figures)
            return;
        if (const qint64 seed = id - kGeneratedBase; figures->ranked) {
            // The robot's row pushed him out of the duels' ranking.
            if (type == u"DUEL" && seed == kLocalRankedPlayers)
                return;
            // The seed is passed as the rank so that the series is the one of the whole ranking;
            // the rank itself is replaced once the friends are sorted.
            entries.append(Entry{playerRow(type, seed, kLocalRankedPlayers, id, generatedPseudo(seed), seed,
                                           valueFor(type, seed, kLocalRankedPlayers)),
                                 seed});
        } else if (placedType(type, options)) {
            // Read without a test: unranked figures come from localMadeUpFigures when this same
            // lookup has found a player. The order given below, 481, puts him after any seed level
            // with him.
            const LocalSeriesRanking::Row row = LocalSeriesRanking::generatedPlayer(id)->second;
            entries.append(
                Entry{QJsonObject{{"playerID", id},
                                  {"playerPseudo", row.pseudo},
                                  {"countryCode", row.countryCode},
                                  {"avatarPresent", row.avatar},
                                  {"connected", row.connected},
                                  {"value", type == u"PERFORMANCE" ? figures->performance : figures->points}},
                      kLocalRankedPlayers + 1});
        }
    };
    // The player goes in before his friends: the stable sort then keeps him above other accounts
    // at the same value, although they share the rank.
    add(account.playerID);
    // A link that has neither flag, such as a request still waiting for an answer, does not bring
    // a player into the list.
    for (const qint64 id : state.relations().linkedTo(account.playerID))
        if (state.relations().mask(account.playerID, id) &
            (LocalRelationStore::friends | LocalRelationStore::follows))
            add(id);
    // Series rows have no value and read as 0 here, so they are sorted by their order, the seed.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        const double va = a.row.value(QLatin1String("value")).toDouble();
        const double vb = b.row.value(QLatin1String("value")).toDouble();
        return va != vb ? va > vb : a.order < b.order;
    });
    QJsonArray rows;
    qint64 own = -1;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries.at(i).row.value(QLatin1String("playerID")).toInteger() == account.playerID)
            own = i;
        rows.append(entries.at(i).row);
    }
    shareLevelRanks(rows);
    // Pages start at multiples of nbMax: the player at index 37 with 15 rows a page gets offset
    // 30. nbMax must be at least 1, which the handler has checked.
    if (offset == -1)
        offset = own < 0 ? 0 : own / nbMax * nbMax;
    QJsonArray page;
    for (qint64 i = offset; i < std::min<qint64>(rows.size(), offset + nbMax); ++i)
        page.append(rows.at(i));
    // Answered when the player has no value in this ranking, for instance no win in the period;
    // his friends are still ranked and listed.
    const QJsonObject unranked{
        {"playerID", account.playerID}, {"rank", -1}, {"playerPseudo", account.pseudo}};
    return QJsonObject{{"offset", offset},
                       {"totalSize", rows.size()},
                       {"nbRankedPlayers", rows.size()},
                       {"ranking", page},
                       {"rankingPlayer", own >= 0 ? rows.at(own).toObject() : unranked}};
}

} // namespace

// Each value follows from the row's own rank and the count given, and level players keep separate
// ranks here, since shareLevelRanks is not run. A count of 0 gives an empty array.
QJsonArray localGeneratedRanking(const QString& type, qint64 count) {
    QJsonArray rows;
    for (qint64 rank = 1; rank <= count; ++rank)
        rows.append(type == u"DUEL" && rank == 4
                        ? playerRow(type, rank, count, kRobotID, QStringLiteral("Ulvane"), 2)
                        : playerRow(type, rank, count, kGeneratedBase + rank, generatedPseudo(rank), rank));
    return rows;
}

std::optional<LocalMadeUpFigures> localMadeUpFigures(qint64 playerID) {
    LocalMadeUpFigures out;
    if (const qint64 seed = playerID - kGeneratedBase; seed >= 1 && seed <= kLocalRankedPlayers) {
        out.ranked = true;
        out.points = valueFor(QStringLiteral("PTS_QV"), seed, kLocalRankedPlayers);
        out.performance = valueFor(QStringLiteral("PERFORMANCE"), seed, kLocalRankedPlayers);
        out.duelWins = qint64(valueFor(QStringLiteral("DUEL"), seed, kLocalRankedPlayers));
        // Without a win he plays none: the duels' ranking leaves him out.
        if (out.duelWins > 0) {
            // Seed 1, with 400 wins, has 400 / 10 + 1 = 41 draws and 400 / 4 + 1 = 101 losses.
            out.duelDraws = out.duelWins / 10 + seed % 3;
            out.duelLosses = out.duelWins / 4 + seed % 23;
        }
        return out;
    }
    if (const auto member = LocalSeriesRanking::generatedPlayer(playerID)) {
        // What his series tournaments gave him; he plays no duel.
        const LocalSeriesRanking::Row& row = member->second;
        // The flag ranked stays false here, which is how friendsPage knows to build his row from
        // the series ranking. The points are 100 a deal times his result, so a result of 0.5
        // brings 50 for each deal, cut to a whole number at the end.
        out.performance = row.result;
        out.points =
            double(qint64(100.0 * row.result * double(row.tournaments * LocalGameRoutes::kDealCount)));
        return out;
    }
    return std::nullopt;
}

std::optional<QJsonObject> localGeneratedPlayer(qint64 playerID) {
    const qint64 seed = playerID - kGeneratedBase;
    if (seed < 1 || seed > kLocalRankedPlayers)
        return std::nullopt;
    // The id has passed the same range test that localMadeUpFigures makes, so there is a value to
    // take.
    const LocalMadeUpFigures figures = *localMadeUpFigures(playerID);
    const QString type = QStringLiteral("PTS_QV");
    const QJsonObject row = playerRow(type, seed, kLocalRankedPlayers, playerID, generatedPseudo(seed), seed);
    // His points come from deals: the more points, the more deals behind them.
    const qint64 deals = 20 + qint64(figures.points) / 20;
    return QJsonObject{
        {"playerID", playerID},
        {"pseudo", row.value(QLatin1String("playerPseudo"))},
        {"avatar", row.value(QLatin1String("avatarPresent"))},
        {"connected", row.value(QLatin1String("connected"))},
        {"countryCode", row.value(QLatin1String("countryCode"))},
        {"quavindelPoints", figures.points},
        {"nbDealPlayed", deals},
        // The series the series ranking shows him in: he stands there at the rank of his seed.
        {"serie", playerRow(QStringLiteral("SERIE"), seed, kLocalRankedPlayers, playerID, {}, seed)
                      .value(QLatin1String("serie"))},
        {"averagePerformanceMP", 100.0 * figures.performance}};
}

// For points and performance the options change nothing here: the accounts come back with their
// current values even when the previous period is asked for, and it is wholeRanking that leaves
// them out.
QList<LocalRankedAccount> localRankedAccounts(LocalServerState& state, const QString& type,
                                              const QString& options) {
    QList<LocalRankedAccount> out;
    if (type != u"PTS_QV" && type != u"PERFORMANCE" && !duelType(type))
        return out;
    for (const auto& account : state.accounts().all())
        if (const auto value = valueOf(state, *account, type, options))
            out.append({account->playerID, *value, account->pseudo, account->countryCode(),
                        !account->avatar.isEmpty(), state.isOnline(account->playerID)});
    // The older account first between two level ones.
    std::sort(out.begin(), out.end(), [](const LocalRankedAccount& a, const LocalRankedAccount& b) {
        // The id settles the order of level accounts, so it is the same on each call. Paging needs
        // that: with a loose order a player could turn up on two pages.
        return a.value != b.value ? a.value > b.value : a.playerID < b.playerID;
    });
    return out;
}

// Finds the rank by counting who stands above, without laying out the rows as wholeRanking does.
// The two must keep the same rule for level players, or a profile and the ranking would show
// different ranks.
LocalMainPlace localMainPlace(LocalServerState& state, const QString& type, qint64 playerID) {
    const QList<LocalRankedAccount> accounts = localRankedAccounts(state, type);
    const qint64 players = kLocalRankedPlayers + accounts.size();
    double value = 0;
    if (const qint64 seed = playerID - kGeneratedBase;
        placedType(type, QString()) && seed >= 1 && seed <= kLocalRankedPlayers) {
        value = valueFor(type, seed, kLocalRankedPlayers);
    } else if (const auto own =
                   std::find_if(accounts.begin(), accounts.end(),
                                [playerID](const LocalRankedAccount& a) { return a.playerID == playerID; });
               own != accounts.end()) {
        value = own->value;
    } else {
        return {};
    }
    // As the whole ranking ranks him: after those strictly above him, level with the others.
    const auto accountsAbove = std::count_if(accounts.begin(), accounts.end(),
                                             [&](const LocalRankedAccount& a) { return a.value > value; });
    // Generated players are ranked by falling value.
    qint64 generatedAbove = 0;
    // Stopping at the first seed who is not strictly above is enough, as no later one has a higher
    // value. In the points ranking, seed 10 with two accounts above him gets 1 + 2 + 9 = 12.
    while (generatedAbove < kLocalRankedPlayers &&
           valueFor(type, generatedAbove + 1, kLocalRankedPlayers) > value)
        ++generatedAbove;
    return {1 + qint64(accountsAbove) + generatedAbove, players};
}

// Lays out the whole ranking on each call and cuts the page from it. The offset must be -1 or more
// and nbMax at least 1; the handler checks both, and any other caller has to keep to them as well.
QJsonObject localRankingPage(const QString& type, const QString& options, qint64 offset, qint64 nbMax,
                             qint64 playerID, const QString& pseudo, const QString& countryCode,
                             const QList<LocalRankedAccount>& accounts) {
    qint64 playerIndex = -1;
    qint64 ranked = 0;
    QJsonArray rows = wholeRanking(type, options, playerID, accounts, playerIndex, ranked);
    // The type is tested too because the country ranking's own option, COUNTRY_FILTER, contains
    // the word looked for here.
    if (type != u"COUNTRY" && options.contains(QLatin1String("COUNTRY"))) {
        // The players of the player's own country, ranked among themselves; nobody without one.
        QJsonArray own;
        // An index in the whole ranking would point at the wrong row of the shorter list, so it is
        // found again while the rows are picked.
        playerIndex = -1;
        for (const QJsonValue& row : std::as_const(rows)) {
            if (countryCode.isEmpty() || row.toObject().value(QLatin1String("countryCode")) != countryCode)
                continue;
            if (row.toObject().value(QLatin1String("playerID")).toInteger() == playerID)
                playerIndex = own.size();
            own.append(row);
        }
        // The ranks start again at 1: compatriots ranked 5, 9 and 9 in the whole ranking become 1,
        // 2 and 2.
        shareLevelRanks(own);
        rows = own;
        ranked = rows.size();
    }
    // With the player at index 250 and 100 rows a page, the page starts at 200; a player without a
    // row gets the first page.
    if (offset == -1)
        offset = playerIndex < 0 ? 0 : playerIndex / nbMax * nbMax;
    QJsonArray page;
    for (qint64 i = offset; i < std::min<qint64>(rows.size(), offset + nbMax); ++i)
        page.append(rows.at(i));
    QJsonObject answer{
        {"offset", offset}, {"totalSize", rows.size()}, {"nbRankedPlayers", ranked}, {"ranking", page}};
    // If the filter has dropped the player's country, the answer has no rankingPlayer at all,
    // unlike a ranking of players, which then gives a row of rank -1.
    if (type == u"COUNTRY") {
        for (const QJsonValue& row : rows)
            if (!countryCode.isEmpty() &&
                row.toObject().value(QLatin1String("countryCode")).toString() == countryCode)
                answer.insert("rankingPlayer", row);
    } else {
        if (playerIndex >= 0) {
            answer.insert("rankingPlayer", rows.at(playerIndex));
        } else {
            answer.insert("rankingPlayer",
                          QJsonObject{{"playerID", playerID}, {"rank", -1}, {"playerPseudo", pseudo}});
        }
    }
    return answer;
}

// The server is the QObject parent and so deletes this object. The route holds the state by
// reference, so the state has to live as long as requests are answered.
LocalRankingRoutes::LocalRankingRoutes(GameServer& server, LocalServerState& state)
    : QObject(&server) {
    server.addRoute(kResult, QStringLiteral("getMainRanking"), [&state](const RecordedRequest& r) {
        const QJsonObject body = r.json();
        const QString type = body.value(QLatin1String("type")).toString();
        const QJsonValue offset = body.value(QLatin1String("offset"));
        const QJsonValue nbMax = body.value(QLatin1String("nbMaxResult"));
        // Checked before the session, so a malformed request gets this refusal whoever sends it.
        // Absent fields fail as well: a missing type reads as an empty string, which is not in the
        // list, and a missing number is not a double.
        if (!typeList().split(QLatin1Char(' ')).contains(type) || !offset.isDouble() || !nbMax.isDouble() ||
            offset.toInteger() < -1 || nbMax.toInteger() < 1 ||
            !body.value(QLatin1String("options")).isString())
            return ScriptedAnswer::exception(QStringLiteral("COMMON_PARAMETER_NOT_VALID"),
                                             QStringLiteral("bad ranking request"));
        const auto account = state.accountFor(r);
        if (!account)
            return ScriptedAnswer::exception(QStringLiteral("SESSION_INVALID_SESSION_ID"),
                                             QStringLiteral("unknown session"));
        const QString options = body.value(QLatin1String("options")).toString();
        // A larger page is cut to 500 rows, not refused, and with offset -1 the start of the page
        // is worked out from the cut size.
        const qint64 max = std::min<qint64>(nbMax.toInteger(), 500);
        // Rows of the country ranking are countries, so FRIENDS has no effect there and the usual
        // page is answered.
        if (options.contains(QLatin1String("FRIENDS")) && type != u"COUNTRY")
            return ScriptedAnswer::data(friendsPage(state, type, options, offset.toInteger(), max, *account));
        return ScriptedAnswer::data(
            localRankingPage(type, options, offset.toInteger(), max, account->playerID, account->pseudo,
                             account->countryCode(), localRankedAccounts(state, type, options)));
    });
}

} // namespace qv::local
