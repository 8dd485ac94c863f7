/*
 * Builds the localised lines of the profile blocks from a player's figures. The points and
 * performance lines share withRank for their rank part, while the team and series lines join
 * theirs themselves because their conditions differ. The wording of a rank comes from the caller's
 * RankText, and an empty callback leaves it out.
 */
#include "community/ProfileBlockTexts.h"

#include "model/BridgeHelper.h"
#include "model/BridgeUtils.h"
#include "platform/Localization.h"
#include "teams/DivisionCodes.h"

namespace qv {

namespace {

// An empty std::function throws when called, so it is tested along with the two zeros. The text
// arrives by value and is extended in place.
QString withRank(QString text, qint64 rank, qint64 playerCount, const ProfileBlockTexts::RankText& rankText) {
    if (rank != 0 && playerCount != 0 && rankText)
        text += ProfileBlockTexts::kSeparator + rankText(rank, playerCount);
    return text;
}

} // namespace

QString ProfileBlockTexts::pointsText(qint64 points, qint64 rank, qint64 playerCount,
                                      const RankText& rankText) {
    const QString text = LN(points, QStringLiteral("point"), QStringLiteral("pointsMin"));
    return withRank(text, rank, playerCount, rankText);
}

// The doubled percent sign prints one, and the + flag also marks values that are not negative: an
// imp of 0 reads "+0.00".
QString ProfileBlockTexts::performanceText(double mp, double imp, qint64 rank, qint64 playerCount,
                                           const RankText& rankText) {
    // Built by hand, not from a format string: the separators are the C locale's, as the format's.
    const QString text = QString::asprintf("%0.2f%% / %+0.2f ", mp, imp) + L(QStringLiteral("IMP"));
    return withRank(text, rank, playerCount, rankText);
}

ProfileBlockTexts::TeamLine ProfileBlockTexts::teamLine(const QVQuaPlayer& player, const RankText& rankText) {
    TeamLine line;
    // Either one missing counts as no team; this test is also what makes the dereference of
    // teamName below valid.
    if (!player.teamID() || !player.teamName()) {
        line.title = L(QStringLiteral("teamChampionship"));
        line.value = L(QStringLiteral("notATeamMember"));
        line.image = QStringLiteral("icon-no-team");
        return line;
    }
    line.hasTeam = true;
    line.title = Localization::shared().labelled(L(QStringLiteral("team")), *player.teamName());
    const bool ranked = player.teamRank() != 0 && player.teamNbTeams() != 0;
    if (player.teamDivision()) {
        line.division = *player.teamDivision();
        line.value = DivisionCodes::titleForDivision(*player.teamDivision());
        // The separator stands between the division title and the rank, so a team without a
        // division shows the rank text alone.
        if (ranked)
            line.value += kSeparator;
    } else {
        line.image = QStringLiteral("notif-teams");
    }
    if (ranked && rankText)
        line.value += rankText(player.teamRank(), player.teamNbTeams());
    return line;
}

QString ProfileBlockTexts::currentSerieText(const SeriesStatus* status, const RankText& rankText) {
    if (!status || !status->serie())
        return {};
    // A series without a localised name yields an empty name, and the result and rank still
    // follow.
    QString text = BridgeUtils::localizedSerieName(*status->serie()).value_or(QString());
    // Here -1 marks a missing rank, unlike the 0 of the other lines; the series name then stands
    // alone.
    if (status->rank() != -1) {
        text += kSeparator + BridgeHelper::stringForResult(status->result(), 1) + kSeparator;
        if (rankText)
            text += rankText(status->rank(), status->numPlayerInSerie());
    }
    return text;
}

QString ProfileBlockTexts::bestSerieText(const std::optional<QString>& serieBest,
                                         const QString& ordinalRank) {
    if (!serieBest || serieBest->isEmpty())
        return QStringLiteral("-");
    QString text = L(QStringLiteral("bestResultInSeries"));
    // Placeholders are replaced by name, so a translation may put them in either order.
    text.replace(QLatin1String("%RANK%"), ordinalRank);
    text.replace(QLatin1String("%SERIE%"),
                 BridgeUtils::localizedSerieName(*serieBest).value_or(QString()).toLower());
    return text;
}

// Local time decides the month: 23:30 UTC on the last day of March shows as April two hours east
// of UTC.
QString ProfileBlockTexts::memberSince(const QDateTime& date) {
    return date.toLocalTime().toString(QStringLiteral("MM/yyyy"));
}

} // namespace qv
