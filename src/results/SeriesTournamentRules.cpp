/*
 * Derives the series screen's texts, load index and friends' rows from the player's summary and
 * the cached players and statuses. ownRow reshapes the summary into the same row type as a
 * friend's, so friendsRows can sort both together and the friend cell methods can serve either.
 * Rank -1 means unranked throughout and replaces result and rank with a dash. The methods keep no
 * state of their own; the caller passes in the records.
 */
#include "results/SeriesTournamentRules.h"

#include "model/BridgeHelper.h"
#include "model/NumberFormat.h"
#include "platform/Localization.h"
#include "records/PlayerProfile.h"
#include "records/Tournament.h"
#include "results/DateSkeleton.h"
#include "results/FriendsOrder.h"

namespace qv {

QString SeriesTournamentRules::periodDate(const QDateTime& date, const QLocale& locale,
                                          const QTimeZone& zone) {
    // The long date with the short time: month in words, year, hours and minutes.
    return DateSkeleton::format(date, QStringLiteral("yMMMMdjmm"), locale, zone);
}

QString SeriesTournamentRules::periodLine(const QDateTime& start, const QDateTime& end, const QLocale& locale,
                                          const QTimeZone& zone) {
    return QStringLiteral("%1 %2 %3 %4")
        .arg(L(QStringLiteral("periodFrom")), periodDate(start, locale, zone), L(QStringLiteral("tothe")),
             periodDate(end, locale, zone));
}

QString SeriesTournamentRules::playedUnit(qint64 played) {
    // The language's own rule: English writes "0 tournaments".
    return Localization::shared().noun(played, QStringLiteral("playedTournament"),
                                       QStringLiteral("playedTournaments"));
}

// The rank decides, not the result: an unranked player gets the dash whatever resultPlayer()
// holds.
QString SeriesTournamentRules::resultText(const SerieRankingForPlayer2& summary) {
    if (summary.rank() == -1)
        return QStringLiteral("-");
    // As the ranking's rows write their percentages.
    return formatPercent2(summary.resultPlayer());
}

QString SeriesTournamentRules::rankText(const SerieRankingForPlayer2& summary) {
    if (summary.rank() == -1)
        return QStringLiteral("-");
    return QStringLiteral("%1 / %2").arg(formatInt(summary.rank()), formatInt(summary.nbPlayerSerie()));
}

// The mere presence of a current tournament gives "Resume", even before a deal of it is played;
// playShowsResult asks for at least one deal.
QString SeriesTournamentRules::playTitle(const SerieRankingForPlayer2& summary) {
    return L(summary.currentTournament() ? QStringLiteral("Resume") : QStringLiteral("Play"));
}

// With pages of 50, a series of 200 and an offset of 120 load around 120. A series of exactly 50
// fits on one page and loads from 0.
qint64 SeriesTournamentRules::loadIndex(const SerieRankingForPlayer2& summary, qint64 pageSize) {
    return pageSize < summary.nbPlayerSerie() ? summary.playerOffset() : 0;
}

bool SeriesTournamentRules::playShowsResult(const SerieRankingForPlayer2& summary) {
    return summary.currentTournament() && summary.currentTournament()->nbDealPlayed() >= 1;
}

// Null entries are skipped, and a player who is both friend and follower counts once. friendsRows
// applies the same test, so this count matches its rows without the own one.
qint64 SeriesTournamentRules::friendsCount(const QHash<QString, QVPlayerLightPtr>& players) {
    qint64 count = 0;
    for (const QVPlayerLightPtr& player : players)
        count += player && (player->isFriend() || player->isFollower()) ? 1 : 0;
    return count;
}

PlayerSerieStatusPtr SeriesTournamentRules::ownRow(const SerieRankingForPlayer2& summary,
                                                   const PlayerInfo& info) {
    QVPlayerLightPtr player = QVPlayerLight::create();
    player->setPseudo(info.pseudo());
    player->setPlayerID(info.playerID());
    // Without a profile, the avatar and country code keep the values create() gave them.
    if (info.profile()) {
        player->setAvatar(info.profile()->hasPhoto());
        player->setCountryCode(info.profile()->countryCode());
    }
    player->setConnected(false);
    auto status = std::make_shared<SeriesStatus>();
    status->setSerie(summary.playerSerie());
    status->setRank(summary.rank());
    status->setNumPlayerInSerie(summary.nbPlayerSerie());
    // The status holds its result as a float, so the summary's value is narrowed here;
    // friendResultText widens it again for formatting.
    status->setResult(float(summary.resultPlayer()));
    status->setTrend(summary.trend());
    status->setNbTournamentPlayed(summary.nbTournamentPlayed());
    return PlayerSerieStatus::initWithPlayer(std::move(player), std::move(status));
}

// Statuses are looked up by the hash key, not by the id inside the player. A key missing from the
// map yields a null status, which the cell methods below accept.
QList<PlayerSerieStatusPtr>
SeriesTournamentRules::friendsRows(const QHash<QString, QVPlayerLightPtr>& players,
                                   const QMap<QString, SeriesStatusPtr>& statuses,
                                   const PlayerSerieStatusPtr& own) {
    QList<PlayerSerieStatusPtr> rows;
    for (auto it = players.constBegin(); it != players.constEnd(); ++it) {
        const QVPlayerLightPtr& player = it.value();
        if (player && (player->isFriend() || player->isFollower()))
            rows.append(PlayerSerieStatus::initWithPlayer(player, statuses.value(it.key())));
    }
    // The own row skips the friend test and must be added before the sort to get its place among
    // the others.
    if (own)
        rows.append(own);
    // QHash iterates in no defined order, so the rows' order comes from this sort alone.
    FriendsOrder::sort(rows);
    return rows;
}

// Guards the result and rank texts, which dereference the status right after it returns true.
bool SeriesTournamentRules::friendRanked(const PlayerSerieStatus& row) {
    return row.serieStatus() && row.serieStatus()->rank() != -1;
}

QString SeriesTournamentRules::friendResultText(const PlayerSerieStatus& row) {
    if (!friendRanked(row))
        return QStringLiteral("-");
    return BridgeHelper::stringForResult(double(row.serieStatus()->result()), 1);
}

QString SeriesTournamentRules::friendRankText(const PlayerSerieStatus& row) {
    if (!friendRanked(row))
        return QStringLiteral("-");
    const SeriesStatus& status = *row.serieStatus();
    return QStringLiteral("%1 / %2").arg(formatInt(status.rank()), formatInt(status.numPlayerInSerie()));
}

// Asks only for a status, not a rank: an unranked friend with a status still shows a count, even
// 0.
QString SeriesTournamentRules::friendPlayedText(const PlayerSerieStatus& row) {
    return row.serieStatus() ? formatInt(row.serieStatus()->nbTournamentPlayed()) : QString();
}

std::optional<QString> SeriesTournamentRules::friendSerie(const PlayerSerieStatus& row) {
    return row.serieStatus() ? row.serieStatus()->serie() : std::nullopt;
}

} // namespace qv
