/*
 * Turns a player's kept totals into his standing and writes that standing as the ranking fields of
 * his record. of() does the arithmetic, with each division guarded against a zero count, and
 * recordFields() joins the outcome with ranks and a series status computed elsewhere. Neither
 * changes the server state.
 */
#include "services/LocalPlayerStanding.h"

#include "services/LocalGameRoutes.h"
#include "services/LocalRankingRoutes.h"
#include "services/LocalResultRoutes.h"
#include "services/LocalStandingTotals.h"
#include "state/LocalAccount.h"
#include "state/LocalServerState.h"

#include <cmath>

namespace qv::local {

namespace {

// Keeps two decimals, with halves going away from zero.
double rounded(double value) {
    return std::round(value * 100.0) / 100.0;
}

} // namespace

LocalPlayerStanding LocalPlayerStanding::of(const LocalServerState& state, qint64 playerID,
                                            const QDateTime& now) {
    const LocalStandingTotals::Totals& totals = LocalStandingTotals::of(state).totalsOf(playerID);
    LocalPlayerStanding out;
    out.deals = totals.deals;
    out.points = totals.points;
    if (out.deals > 0) {
        // The shares are fractions of one per deal: 1.0 over 3 deals gives 33.33. Only the
        // averages are rounded; points and the series result keep full precision.
        out.averageMP = rounded(100.0 * totals.shares / double(out.deals));
        out.averageIMP = rounded(totals.imps / double(out.deals));
    }
    // Series tournaments of the current period, and the periods with series play.
    const LocalStandingTotals::Series series = totals.series.value(periodOf(now));
    out.seriesTournaments = series.tournaments;
    if (out.seriesTournaments > 0)
        out.seriesResult = series.results / double(out.seriesTournaments);
    // Every local account stays in its series: one entry with the number of periods.
    if (!totals.series.isEmpty())
        out.seriesHistory = QStringLiteral("%1-%2").arg(LocalAccount::kSerie).arg(totals.series.size());
    return out;
}

QJsonObject LocalPlayerStanding::recordFields(const QJsonObject& seriesStatus, const LocalMainPlace& byPoints,
                                              const LocalMainPlace& byPerformance) const {
    // Before his first deal the player has no ranking data: no rank and no count.
    QJsonObject status = seriesStatus;
    status.insert(QStringLiteral("historic"), seriesHistory);
    // A missing rank reads as -1, so the best rank further down is written only for a real place,
    // from 1 up.
    const qint64 seriesRank = status.value(QLatin1String("rank")).toInteger(-1);
    QJsonObject fields{{"quavindelPoints", points},
                       {"quavindelPointsRank", byPoints.rank},
                       {"quavindelPointsNbPlayers", byPoints.players},
                       {"averagePerformanceMP", averageMP},
                       {"averagePerformanceIMP", averageIMP},
                       {"averagePerformanceRank", byPerformance.rank},
                       {"averagePerformanceNbPlayers", byPerformance.players},
                       {"serieStatus", status}};
    if (!seriesHistory.isEmpty()) {
        fields.insert(QStringLiteral("serieBest"), LocalAccount::kSerie);
        if (seriesRank > 0)
            fields.insert(QStringLiteral("serieBestRank"), seriesRank);
    }
    return fields;
}

} // namespace qv::local
