/*
 * Builds the panel texts from team records without touching a widget. memberHeader() fills a
 * struct whose defaults describe the blank panel, so its early return sets only what differs, and
 * a full header takes its rank from rankText().
 */
#include "teams/TeamPanelTexts.h"

#include "platform/Localization.h"
#include "teams/DivisionCodes.h"

#include <QLocale>

namespace qv {

QString TeamPanelTexts::rankText(qint64 rank, qint64 divisionNbTeam) {
    if (rank == -1)
        return QStringLiteral("- / ") + QString::number(divisionNbTeam);
    const QLocale locale;
    return locale.toString(rank) + QStringLiteral(" / ") + locale.toString(divisionNbTeam);
}

QString TeamPanelTexts::membersText(qint64 nbPlayers, qint64 nbFriends) {
    // The member phrase is built first and inserted into the combined text with the friend phrase;
    // 0 friends gives the member phrase alone.
    if (nbFriends >= 1)
        return LF(QStringLiteral("membersWithFriends"),
                  LN(nbPlayers, QStringLiteral("member"), QStringLiteral("members")),
                  Localization::format(Localization::shared().noun(nbFriends, QStringLiteral("nbFriendsOne"),
                                                                   QStringLiteral("nbFriends")),
                                       {nbFriends}));
    return LN(nbPlayers, QStringLiteral("member"), QStringLiteral("members"));
}

std::optional<TeamPanelTexts::MemberHeader> TeamPanelTexts::memberHeader(const TeamChampionshipData& data) {
    const TeamPtr& team = data.team();
    if (!team)
        return std::nullopt;
    MemberHeader h;
    h.division = team->division();
    h.countryCode = team->countryCode();
    if (!data.championshipStarted() || !team->hasDivision()) {
        // An empty string clears the label, whereas none would leave the old period standing.
        h.periodLabel = QString();
        h.rank = QStringLiteral("-");
        h.points = QStringLiteral("-");
        return h;
    }
    h.full = true;
    h.divisionTitle = DivisionCodes::titleForDivision(team->division());
    // Points are not grouped, unlike the rank: 1250 stays "1250".
    h.points = QString::number(team->points());
    h.trendDivision = team->trendDivision();
    h.trendDivisionShown = true;
    // "DNO" hides both the trend and its "no trend" counterpart, which is on by default, and
    // leaves the two centres at 0.
    if (team->trendDivision() == QLatin1String("DNO")) {
        h.trendShown = false;
        h.noTrendShown = false;
    } else {
        h.trend = int(team->trend());
        h.trendShown = true;
        h.noTrendShown = false;
        // The offsets have opposite signs, so the trend and its division sit on either side of the
        // centre.
        h.trendCenterX = -20;
        h.trendDivisionCenterX = 26;
    }
    // Without a period the label stays none, so the panel keeps its text.
    if (data.period())
        h.periodLabel = L(QStringLiteral("Cumul")) + QLatin1Char(' ') + data.period()->periodName();
    h.rank = rankText(team->rank(), team->divisionNbTeam());
    return h;
}

} // namespace qv
