/*
 * Builds a page of ranking lines from JSON, passing the nested team and player records to their
 * own fromDictionary and leaving the paging numbers at 0 when they cannot be read.
 */
#include "records/TeamRankingResult.h"

#include "records/JsonRead.h"
#include "records/TeamReading.h"

namespace qv {

TeamRankingResultPtr TeamRankingResult::fromDictionary(const QJsonObject& dictionary) {
    auto r = std::make_shared<TeamRankingResult>();
    // Here and for the players below, one element that is not an object makes the whole list none,
    // so a partial ranking is not stored.
    r->m_teamRanking = TeamReading::list<TeamResult>(dictionary.value(QLatin1String("teamRanking")));
    r->m_playerRanking = TeamReading::rows(dictionary.value(QLatin1String("playerRanking")));
    r->m_offset = json::integer(dictionary.value(QLatin1String("offset"))).value_or(0);
    if (const QJsonValue o = dictionary.value(QLatin1String("resultTeam")); o.isObject())
        r->m_teamResult = TeamResult::fromDictionary(o.toObject());
    if (const QJsonValue o = dictionary.value(QLatin1String("resultPlayer")); o.isObject())
        r->m_playerResult = TournamentResultForPlayer::fromDictionary(o.toObject());
    r->m_totalSize = json::integer(dictionary.value(QLatin1String("totalSize"))).value_or(0);
    return r;
}

} // namespace qv
