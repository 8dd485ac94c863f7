#pragma once

#include "records/PlayerInfo.h"
#include "records/PlayerSerieStatus.h"
#include "records/QVPlayerLight.h"
#include "records/SerieRankingForPlayer2.h"
#include "records/SeriesStatus.h"

#include <QHash>
#include <QList>
#include <QLocale>
#include <QMap>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace qv {

// What the series screen shows of the session's summary and of the friends' statuses, without
// widgets: texts, the index the ranking loads around, the Play road and the friends' rows.
class SeriesTournamentRules {
public:
    SeriesTournamentRules() = delete;

    // "From <start> to <end>", each in the long date and short time of the locale, in the zone.
    static QString periodLine(const QDateTime& start, const QDateTime& end, const QLocale& locale = QLocale(),
                              const QTimeZone& zone = QTimeZone::systemTimeZone());
    static QString periodDate(const QDateTime& date, const QLocale& locale = QLocale(),
                              const QTimeZone& zone = QTimeZone::systemTimeZone());
    // The unit after the count: singular below 2.
    static QString playedUnit(qint64 played);
    // "-" for an unranked player.
    static QString resultText(const SerieRankingForPlayer2& summary);
    static QString rankText(const SerieRankingForPlayer2& summary);
    static QString playTitle(const SerieRankingForPlayer2& summary);
    // The index the series ranking loads around: the player's offset when the series is longer
    // than a page, else the top.
    static qint64 loadIndex(const SerieRankingForPlayer2& summary, qint64 pageSize);
    // Play shows the result of the tournament in progress once one of its deals was played.
    static bool playShowsResult(const SerieRankingForPlayer2& summary);

    // Friends and followers of the players cache.
    static qint64 friendsCount(const QHash<QString, QVPlayerLightPtr>& players);
    // The player's own row, built from the summary.
    static PlayerSerieStatusPtr ownRow(const SerieRankingForPlayer2& summary, const PlayerInfo& info);
    // The friends and followers with their statuses (none for one the map lacks), the own row
    // when given, in the friends order.
    static QList<PlayerSerieStatusPtr> friendsRows(const QHash<QString, QVPlayerLightPtr>& players,
                                                   const QMap<QString, SeriesStatusPtr>& statuses,
                                                   const PlayerSerieStatusPtr& own);

    // Cells of a friend's row. A friend without status reads as unranked: "-", no badge, no count.
    static bool friendRanked(const PlayerSerieStatus& row);
    static QString friendResultText(const PlayerSerieStatus& row);
    static QString friendRankText(const PlayerSerieStatus& row);
    static QString friendPlayedText(const PlayerSerieStatus& row);
    static std::optional<QString> friendSerie(const PlayerSerieStatus& row);
};

} // namespace qv
