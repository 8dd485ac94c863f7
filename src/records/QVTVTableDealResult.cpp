/*
 * Builds one table's result from a JSON object in a single pass, giving each field a fallback
 * where the reader has no value, so a partly filled object still yields a record.
 */
#include "records/QVTVTableDealResult.h"

#include "records/LiveReading.h"

namespace qv {

QVTVTableDealResultPtr QVTVTableDealResult::fromDictionary(const QJsonObject& dictionary) {
    auto result = std::make_shared<QVTVTableDealResult>();
    result->m_index = live::integer(dictionary, "tableIndex").value_or(-1);
    result->m_tableID = live::text(dictionary, "tableID");
    result->m_contract = liveContractFromDictionary(dictionary);
    result->m_lead = live::text(dictionary, "leadCard");
    // The fallback is -1 because 0 is a possible number of tricks.
    result->m_nbTricks = live::integer(dictionary, "nbTricks").value_or(-1);
    result->m_scoreNS = live::integer(dictionary, "scoreNS").value_or(-1);
    result->m_teamHomeNS = live::boolean(dictionary, "teamHomeNS").value_or(false);
    return result;
}

} // namespace qv
