/*
 * Reads the player's deal count and derives the has-played flag from it: a missing count becomes
 * 0, which gives false.
 */
#include "records/PlayerStats.h"

#include "platform/JsonReader.h"

namespace qv {

PlayerStatsPtr PlayerStats::fromDictionary(const QJsonObject& dictionary) {
    const JsonReader r(dictionary, JsonReader::Mode::Lenient);
    auto s = std::make_shared<PlayerStats>();
    s->m_nbDealPlayed = r.int64(QStringLiteral("nbDealPlayed")).value_or(0);
    s->m_hasPlayedAtLeastOneDeal = s->m_nbDealPlayed > 0;
    return s;
}

} // namespace qv
