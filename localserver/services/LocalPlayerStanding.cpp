#include "services/LocalPlayerStanding.h"

#include "services/LocalGameRoutes.h"
#include "services/LocalRankingRoutes.h"
#include "services/LocalResultRoutes.h"
#include "state/LocalAccount.h"
#include "state/LocalServerState.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>

#include <cmath>

namespace qv::local {

namespace {

double rounded(double value) {
    return std::round(value * 100.0) / 100.0;
}

} // namespace

LocalPlayerStanding LocalPlayerStanding::of(const LocalServerState& state, qint64 playerID,
                                            const QDateTime& now) {
    // Every deal's field once: the first game of each player who finished it.
    QHash<QString, QList<const LocalGameRecord*>> fields;
    QList<const LocalGameRecord*> own;
    const QList<LocalGameStore::GamePtr> finished = state.games().finished();
    for (const auto& game : finished) {
        const QString dealID = game->record.value(QLatin1String("dealIDstr")).toString();
        if (dealID.isEmpty() ||
            game->record.value(QLatin1String("categoryID")).toInteger() == LocalGameRoutes::kLessonCategory)
            continue;
        QList<const LocalGameRecord*>& field = fields[dealID];
        if (std::any_of(field.cbegin(), field.cend(),
                        [&](const LocalGameRecord* g) { return g->playerID == game->playerID; }))
            continue;
        field.append(game.get());
        if (game->playerID == playerID)
            own.append(game.get());
    }

    LocalPlayerStanding out;
    double mp = 0;
    double imp = 0;
    // Series tournaments of the current period, and the periods with series play.
    QMap<QString, QPair<qint64, double>> seriesDeals;
    QSet<QString> seriesPeriods;
    const QString period = periodOf(now);
    for (const LocalGameRecord* game : std::as_const(own)) {
        const QString dealID = game->record.value(QLatin1String("dealIDstr")).toString();
        const qint64 score = game->record.value(QLatin1String("score")).toInteger();
        QList<qint64> others;
        for (const LocalGameRecord* other : fields.value(dealID))
            if (other != game)
                others.append(other->record.value(QLatin1String("score")).toInteger());
        if (const QJsonObject robots = LocalResultRoutes::robotsRecord(game->record); !robots.isEmpty())
            others.append(robots.value(QLatin1String("score")).toInteger());
        const double share = LocalResultRoutes::resultAgainst(score, others, 1);
        ++out.deals;
        mp += share;
        imp += LocalResultRoutes::resultAgainst(score, others, 2);
        out.points += std::round(share * kPointsPerDeal);
        if (game->record.value(QLatin1String("categoryID")).toInteger() == kSeriesCategory) {
            const QString played = periodOf(QDateTime::fromMSecsSinceEpoch(
                game->record.value(QLatin1String("date")).toInteger(), Qt::UTC));
            seriesPeriods.insert(played);
            if (played == period) {
                QPair<qint64, double>& sum = seriesDeals[game->tournamentID];
                ++sum.first;
                sum.second += share;
            }
        }
    }
    if (out.deals > 0) {
        out.averageMP = rounded(100.0 * mp / double(out.deals));
        out.averageIMP = rounded(imp / double(out.deals));
    }
    double results = 0;
    for (const auto& sum : std::as_const(seriesDeals))
        results += sum.second / double(sum.first);
    out.seriesTournaments = seriesDeals.size();
    if (out.seriesTournaments > 0)
        out.seriesResult = results / double(out.seriesTournaments);
    // Every local account stays in its series: one entry with the number of periods.
    if (!seriesPeriods.isEmpty())
        out.seriesHistory = QStringLiteral("%1-%2").arg(LocalAccount::kSerie).arg(seriesPeriods.size());
    return out;
}

QJsonObject LocalPlayerStanding::recordFields(const QJsonObject& seriesStatus) const {
    // Before his first deal the player has no ranking data: no rank and no count.
    const qint64 count = ranked() ? kLocalRankedPlayers : 0;
    QJsonObject status = seriesStatus;
    status.insert(QStringLiteral("historic"), seriesHistory);
    const qint64 seriesRank = status.value(QLatin1String("rank")).toInteger(-1);
    QJsonObject fields{
        {"quavindelPoints", points},
        {"quavindelPointsRank", ranked() ? localRankOf(QStringLiteral("PTS_QV"), points, count) : 0},
        {"quavindelPointsNbPlayers", count},
        {"averagePerformanceMP", averageMP},
        {"averagePerformanceIMP", averageIMP},
        {"averagePerformanceRank",
         ranked() ? localRankOf(QStringLiteral("PERFORMANCE"), averageMP / 100.0, count) : 0},
        {"averagePerformanceNbPlayers", count},
        {"serieStatus", status}};
    if (!seriesHistory.isEmpty()) {
        fields.insert(QStringLiteral("serieBest"), LocalAccount::kSerie);
        if (seriesRank > 0)
            fields.insert(QStringLiteral("serieBestRank"), seriesRank);
    }
    return fields;
}

} // namespace qv::local
