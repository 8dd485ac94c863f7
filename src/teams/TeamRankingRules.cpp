/*
 * Works out the state of the rankings screen from the choices made so far, without keeping any
 * itself. The string that key picks drives both legendHeights and request, so the three must agree
 * on it, while selectors unlocks the choices one after another.
 */
#include "teams/TeamRankingRules.h"

#include "teams/DivisionCodes.h"
#include "teams/TeamResultRows.h"

namespace qv {

const QStringList& TeamRankingRules::divisions() {
    static const QStringList list{"D01", "D02", "D03", "D04", "D05", "D06"};
    return list;
}

const QStringList& TeamRankingRules::groups() {
    static const QStringList list{"A", "B", "C", "D"};
    return list;
}

QString TeamRankingRules::key(const Choices& c) {
    if (c.group)
        return kGroupKey;
    return c.tour ? kTourKey : kPeriodKey;
}

TeamRankingRules::LegendHeights TeamRankingRules::legendHeights(const QString& key) {
    if (key == kPeriodKey)
        return {21, 0, 0};
    if (key == kTourKey)
        return {0, 21, 0};
    return {0, 0, key == kGroupKey ? 40 : 0};
}

QList<qint64> TeamRankingRules::tours(const TeamChampionshipData* data,
                                      const std::optional<QString>& periodID,
                                      const std::optional<QString>& currentPeriod) {
    qint64 count = kDefaultTours;
    // Two absent periods compare equal, so they take the played tours too. With 3 tours played out
    // of 5, the current period gives 1, 2, 3 and an earlier one 1 to 5.
    if (data && data->period())
        count = periodID == currentPeriod ? data->period()->nbPlayedTours() : data->nbTourPerPeriod();
    QList<qint64> out;
    for (qint64 n = 1; n <= count; ++n)
        out.append(n);
    return out;
}

QString TeamRankingRules::withArrow(const QString& title) {
    return title + QLatin1Char(' ') + TeamResultRows::kDownArrow;
}

TeamRankingRules::Selectors TeamRankingRules::selectors(const Choices& c) {
    const QString none = withArrow(QStringLiteral("---"));
    Selectors s;
    // Only the division can be pressed from the start; the other selectors look just at the choice
    // before them, not at the whole chain.
    s.division = {c.division ? withArrow(DivisionCodes::numberForDivision(*c.division)) : none, true};
    s.period = {c.periodID ? withArrow(TeamResultRows::periodName(*c.periodID)) : none, bool(c.division)};
    s.tour = {c.tour ? withArrow(QString::number(*c.tour)) : none, bool(c.periodID)};
    s.group = {c.group ? withArrow(*c.group) : none, bool(c.tour)};
    return s;
}

bool TeamRankingRules::isOwnTeam(const TeamChampionshipData* session,
                                 const std::optional<QString>& rowTeamID) {
    // The test for an empty ID keeps two empty IDs from counting as a match.
    return session && session->team() && !session->team()->ID().isEmpty() && rowTeamID &&
           *rowTeamID == session->team()->ID();
}

TeamRankingRules::Request TeamRankingRules::request(const Choices& c, const QString& key, qint64 offset) {
    Request r;
    r.division = c.division.value_or(QString());
    r.periodID = c.periodID.value_or(QString());
    // With tour 2 and group B chosen, the period key sends neither, the tour key only the tour,
    // and the group key both.
    if (key == kTourKey || key == kGroupKey)
        r.tourID = c.tour;
    if (key == kGroupKey)
        r.group = c.group;
    r.offset = offset;
    return r;
}

} // namespace qv
