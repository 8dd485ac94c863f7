/*
 * Reads one ranking row from JSON: missing numbers become 0, missing texts stay absent.
 */
#include "records/QVTVRanking.h"

#include "records/LiveReading.h"

namespace qv {

QVTVRankingPtr QVTVRanking::fromDictionary(const QJsonObject& dictionary) {
    auto ranking = std::make_shared<QVTVRanking>();
    ranking->m_rank = live::integer(dictionary, "rank").value_or(0);
    ranking->m_teamName = live::text(dictionary, "teamName");
    ranking->m_typeScore = live::text(dictionary, "typeScore");
    ranking->m_totalScore = live::number(dictionary, "totalScore").value_or(0);
    // The JSON key has a team prefix that the field name lacks.
    ranking->m_countryCode = live::text(dictionary, "teamCountryCode");
    return ranking;
}

} // namespace qv
