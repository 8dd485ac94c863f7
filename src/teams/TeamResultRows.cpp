/*
 * Builds what the results screen shows for one team, from the line texts to the selector and the
 * target of the rankings button. tourLine and periodLine take a result without a player as the
 * team's own and fill only the fields their mode uses. selectorTitle and choices both build on
 * tourTitle and recapTitle.
 */
#include "teams/TeamResultRows.h"

#include "model/BridgeHelper.h"
#include "platform/Localization.h"
#include "records/TeamPlayer.h"
#include "teams/TeamHomeRules.h"

namespace qv {

namespace {

// The signed IMP form.
constexpr qint64 kImpType = 2;
const QString kDash = QStringLiteral("-");

QString number(qint64 n) {
    return QString::number(n);
}

} // namespace

int TeamResultRows::rowCount(const std::optional<qsizetype>& results) {
    return !results || *results == 0 ? 2 : int(*results) + 1;
}

QString TeamResultRows::rankText(qint64 rank, qint64 count) {
    // The numbers are plain digits without locale grouping: rank 3 of 1250 reads "3 / 1250", and
    // -1 reads "- / 1250".
    return QStringLiteral("%1 / %2").arg(rank == -1 ? kDash : number(rank), number(count));
}

TeamResultRows::Line TeamResultRows::tourLine(const TourResult& r, const QString& teamName) {
    Line line;
    line.team = !r.player();
    const QString result = BridgeHelper::stringForResult(r.result(), kImpType);
    const QString rank = rankText(r.rank(), r.count());
    // The team's line writes result, rank and points whatever was played. Its group is an empty
    // string rather than none, because tour mode does write that field.
    if (line.team) {
        line.name = teamName;
        line.result = result;
        line.rank = rank;
        line.points = number(r.points());
        line.group = QString();
        line.playedDeals = kDash;
        return line;
    }
    // A player without a played deal gets dashes for result, rank and points, while the deal count
    // still shows, as "0 / 12" for 12 deals.
    const bool played = r.nbPlayedDeals() >= 1;
    line.name = r.player()->pseudo();
    line.result = played ? result : kDash;
    line.rank = played ? rank : kDash;
    line.points = played ? number(r.points()) : kDash;
    line.group = r.player()->group();
    line.playedDeals = QStringLiteral("%1 / %2").arg(number(r.nbPlayedDeals()), number(r.nbDeals()));
    return line;
}

TeamResultRows::Line TeamResultRows::periodLine(const PeriodResult& r, const QString& teamName) {
    Line line;
    line.team = !r.player();
    line.name = line.team ? teamName : r.player()->pseudo();
    line.result = BridgeHelper::stringForResult(r.result(), kImpType);
    // In a period only the team shows a rank and only a player shows a number of tours; the other
    // gets a dash. The fields group and playedDeals stay none.
    line.rank = line.team ? rankText(r.rank(), r.count()) : kDash;
    line.points = number(r.points());
    line.playedTour = line.team ? kDash : number(r.nbPlayedTour());
    return line;
}

QStringList TeamResultRows::legendKeys(bool tourMode) {
    if (tourMode)
        return {QStringLiteral("Result"), QStringLiteral("Rank"), QStringLiteral("Points"),
                QStringLiteral("Group")};
    return {QStringLiteral("Total_IMP"), QStringLiteral("Rank"), QStringLiteral("cumulPoints"),
            QStringLiteral("playedTour")};
}

QString TeamResultRows::periodName(const QString& periodID) {
    // The identifier is decoded into the parts the name is made of, so no period record is needed.
    const TeamPeriod::Decoded d = TeamPeriod::decodePeriodID(periodID);
    return TeamPeriod::periodName(d.year, d.month, d.weekday, d.isDay);
}

namespace {

QString tourTitle(const TeamPeriod& period, qint64 tour) {
    return period.periodName() + QStringLiteral(" - ") + LF(QStringLiteral("turn"), number(tour));
}

QString recapTitle(const QString& periodID) {
    return TeamResultRows::periodName(periodID) + QStringLiteral(" - ") + L(QStringLiteral("Recap"));
}

} // namespace

QString TeamResultRows::selectorTitle(const TeamPeriod* period, const std::optional<qint64>& tourID,
                                      const std::optional<QString>& periodID) {
    // A tour wins over a period identifier when both are given.
    if (tourID)
        return period ? tourTitle(*period, *tourID) + QLatin1Char(' ') + kDownArrow : QString();
    return periodID ? recapTitle(*periodID) + QStringLiteral("  ") + kDownArrow : QString();
}

QList<TeamResultRows::Choice> TeamResultRows::choices(const TeamPeriod& period,
                                                      const TeamChampionshipData* data) {
    QList<Choice> out;
    // The current period is taken to be the last one listed, so the previous one is second to
    // last: of three identifiers, the second. With a single identifier that index would be -1,
    // hence the size check.
    if (data && data->listAvailablePeriodID().size() >= 2) {
        const QStringList& ids = data->listAvailablePeriodID();
        const QString previous = ids.at(ids.size() - 2);
        out.append({recapTitle(previous), std::nullopt, previous});
    }
    // With no tour played the loop adds nothing and only the recaps remain.
    for (qint64 m = 1; m <= period.nbPlayedTours(); ++m)
        out.append({tourTitle(period, m), m, std::nullopt});
    out.append({period.periodName() + QStringLiteral(" - ") + L(QStringLiteral("Recap")), std::nullopt,
                period.periodID()});
    return out;
}

QString TeamResultRows::titleKey(const TeamChampionshipData* data, const std::optional<QString>& teamID) {
    const bool own = data && data->team() && teamID && data->team()->ID() == *teamID;
    return own ? QStringLiteral("myTeamResults") : QStringLiteral("teamResults");
}

std::optional<TeamResultRows::RankingOpening>
TeamResultRows::rankingOpening(const TeamChampionshipData* data) {
    if (!data || !data->team())
        return std::nullopt;
    const std::optional<QString> period = TeamHomeRules::rankingPeriod(*data);
    if (!period)
        return std::nullopt;
    // The same period fills periodID and currentPeriod, so the rankings open on the current one.
    return RankingOpening{data->team()->hasDivision() ? data->team()->division() : QStringLiteral("D01"),
                          *period, data->listAvailablePeriodID(), *period};
}

} // namespace qv
