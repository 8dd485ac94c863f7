/*
 * Keeps each player's totals over his finished games, so that reading them does not measure every
 * deal again. The store's revision number tells whether they still hold: totalsOf rebuilds them
 * when it has moved, and noteStored takes in a single new game without a rebuild. Either way a
 * game passes through three steps in order: enter seats it in its deal's field, measure compares
 * each seat with the rest, and sum adds up a player's deals.
 */
#include "services/LocalStandingTotals.h"

#include "services/LocalGameRoutes.h"
#include "services/LocalPlayerStanding.h"
#include "services/LocalResultRoutes.h"
#include "state/LocalServerState.h"

#include <algorithm>
#include <cmath>

namespace qv::local {

LocalStandingTotals::LocalStandingTotals(LocalServerState& state)
    : QObject(&state)
    , m_state(state) {}

// The totals are found again as a direct child of the state, so each state has its own set, made
// on first use. The cast is needed because a child has to be attached to a state that can be
// changed.
LocalStandingTotals& LocalStandingTotals::of(const LocalServerState& state) {
    if (auto* kept = state.findChild<LocalStandingTotals*>(QString(), Qt::FindDirectChildrenOnly))
        return *kept;
    // A cache of the games, so it goes with the state that holds them.
    return *new LocalStandingTotals(const_cast<LocalServerState&>(state));
}

// The reference points into the map, which a rebuild clears, so read it before the games change
// and the totals are asked for again. A player without a counted game gets the shared empty totals
// and no entry.
const LocalStandingTotals::Totals& LocalStandingTotals::totalsOf(qint64 playerID) {
    sync();
    static const Totals none;
    const auto it = m_players.constFind(playerID);
    return it == m_players.constEnd() ? none : *it;
}

// With totals right at revision 41, a store now at 42 differs by this game alone; at 43 something
// else changed too, and everything is rebuilt.
void LocalStandingTotals::noteStored(const LocalGameRecord& game) {
    // Only the one change since the totals were last right can be taken alone.
    if (!m_built || m_state.games().revision() != m_revision + 1) {
        sync();
        return;
    }
    // Moved on before the early return: a game that does not count still used up a revision, and
    // the next one must again be a single step away.
    m_revision = m_state.games().revision();
    if (!game.finished || !enter(game))
        return;
    measure(game.record.value(QLatin1String("dealIDstr")).toString(), true);
}

void LocalStandingTotals::sync() {
    if (!m_built || m_state.games().revision() != m_revision)
        rebuild();
}

void LocalStandingTotals::rebuild() {
    m_fields.clear();
    m_players.clear();
    m_revision = m_state.games().revision();
    m_built = true;
    for (const auto& game : m_state.games().finished())
        enter(*game);
    // Measured once all games are seated, since a result depends on every other seat of the deal.
    // Summing waits as well, so that each player is summed once and not once per deal.
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it)
        measure(it.key(), false);
    for (auto it = m_players.begin(); it != m_players.end(); ++it)
        sum(it.key());
}

bool LocalStandingTotals::enter(const LocalGameRecord& game) {
    const QString dealID = game.record.value(QLatin1String("dealIDstr")).toString();
    const qint64 category = game.record.value(QLatin1String("categoryID")).toInteger();
    if (dealID.isEmpty() || category == LocalGameRoutes::kLessonCategory)
        return false;
    Field& field = m_fields[dealID];
    // A player's first game of a deal is the one that counts; a later one changes nothing.
    for (const Seat& seat : std::as_const(field.seats))
        if (seat.playerID == game.playerID)
            return false;
    // The robots' table is settled by the game that opens the field and is not tried again for
    // later seats.
    if (field.seats.isEmpty() && LocalResultRoutes::robotsTableJoins(game.record))
        if (const QJsonObject robots = LocalResultRoutes::robotsRecord(game.record); !robots.isEmpty())
            field.robots = robots.value(QLatin1String("score")).toInteger();
    field.seats.append(Seat{game.playerID, game.record.value(QLatin1String("score")).toInteger(), category,
                            game.record.value(QLatin1String("date")).toInteger(), game.tournamentID,
                            LocalGameRoutes::dealCountOf(game.record)});
    return true;
}

// One new seat shifts the results of all the others on the deal, so the whole field is measured
// again.
void LocalStandingTotals::measure(const QString& dealID, bool andSum) {
    const Field field = m_fields.value(dealID);
    for (const Seat& seat : field.seats) {
        QList<qint64> others;
        for (const Seat& other : field.seats)
            if (other.playerID != seat.playerID)
                others.append(other.score);
        if (field.robots)
            others.append(*field.robots);
        // Written over the earlier entry of the deal, so measuring twice does not count it twice.
        Deal& deal = m_players[seat.playerID].byDeal[dealID];
        deal.share = LocalResultRoutes::resultAgainst(seat.score, others, 1);
        deal.imps = LocalResultRoutes::resultAgainst(seat.score, others, 2);
        deal.category = seat.category;
        deal.period = LocalPlayerStanding::periodOf(QDateTime::fromMSecsSinceEpoch(seat.date, Qt::UTC));
        deal.tournamentID = seat.tournamentID;
        deal.tournamentDeals = seat.tournamentDeals;
        if (andSum)
            sum(seat.playerID);
    }
}

void LocalStandingTotals::sum(qint64 playerID) {
    Totals& totals = m_players[playerID];
    totals.deals = totals.byDeal.size();
    totals.points = 0;
    totals.shares = 0;
    totals.imps = 0;
    // Each series tournament's deals, shares and size; it counts in the period it was finished in.
    struct Tournament {
        qint64 deals = 0;
        double shares = 0;
        qint64 size = 0;
        int period = 0;
    };
    QMap<QString, Tournament> series;
    for (const Deal& deal : std::as_const(totals.byDeal)) {
        // Rounded deal by deal before adding: if a deal were worth 100, two shares of 1/3 would
        // make 33 + 33 = 66, not 67.
        totals.points += std::round(deal.share * LocalPlayerStanding::kPointsPerDeal);
        totals.shares += deal.share;
        totals.imps += deal.imps;
        if (deal.category == LocalPlayerStanding::kSeriesCategory) {
            Tournament& tournament = series[deal.tournamentID];
            ++tournament.deals;
            tournament.shares += deal.share;
            tournament.size = deal.tournamentDeals;
            tournament.period = std::max(tournament.period, deal.period);
        }
    }
    totals.series.clear();
    for (const Tournament& tournament : std::as_const(series)) {
        // An unfinished tournament adds nothing to any period.
        if (tournament.deals < tournament.size)
            continue;
        Series& out = totals.series[tournament.period];
        ++out.tournaments;
        // Adds the tournament's mean share: 1.0, 0.5 and 0.0 over three deals add 0.5. The divisor
        // is at least 1, as an entry exists only once a deal was counted in it.
        out.results += tournament.shares / double(tournament.deals);
    }
}

} // namespace qv::local
