/*
 * Reads the score of a deal from JSON.
 */
#include "records/QVTVScore.h"

#include "records/LiveReading.h"

namespace qv {

QVTVScorePtr QVTVScore::fromDictionary(const QJsonObject& dictionary) {
    auto score = std::make_shared<QVTVScore>();
    // A missing index gives -1, which keeps it apart from index 0.
    score->m_dealIndex = live::integer(dictionary, "dealIndex").value_or(-1);
    score->m_lead = live::text(dictionary, "leadCard");
    // Gets the whole dictionary, not an object nested in it.
    score->m_contract = liveContractFromDictionary(dictionary);
    score->m_score = live::integer(dictionary, "score").value_or(0);
    score->m_nbTricks = live::integer(dictionary, "nbTricks").value_or(0);
    return score;
}

} // namespace qv
