/*
 * Reads one ranking row from JSON, leaving a field at its default when its key gives no value.
 */
#include "records/SeriesRankingItem.h"

#include "platform/JsonReader.h"

namespace qv {

SeriesRankingItem SeriesRankingItem::fromDictionary(const QJsonObject& dictionary) {
    const JsonReader r(dictionary);
    SeriesRankingItem item;
    // The item's own value serves as the fallback, so a row without rank and result keeps -1 and
    // -1.0 from the header.
    item.m_rank = r.int64("rank").value_or(item.m_rank);
    item.m_pseudo = r.text("playerPseudo");
    item.m_result = r.real("result").value_or(item.m_result);
    item.m_trend = r.int32("trend").value_or(item.m_trend);
    item.m_numPlayedTournament = r.int64("nbTournamentPlayed").value_or(item.m_numPlayedTournament);
    item.m_countryCode = r.text("countryCode");
    item.m_playerID = r.int64("playerID").value_or(item.m_playerID);
    item.m_hasPhoto = r.boolean("avatarPresent").value_or(false);
    item.m_connected = r.boolean("connected").value_or(false);
    return item;
}

} // namespace qv
