/*
 * Builds a deal result from JSON, reading its match results as nested records.
 */
#include "records/QVTVDealResult.h"

#include "records/LiveReading.h"

namespace qv {

QVTVDealResultPtr QVTVDealResult::fromDictionary(const QJsonObject& dictionary) {
    auto result = std::make_shared<QVTVDealResult>();
    // A missing index reads as 0, the same as a real 0.
    result->m_dealIndex = live::integer(dictionary, "dealIndex").value_or(0);
    result->m_matchesDealsResult = live::records<QVTVMatchDealResult>(dictionary, "matchesDealResult");
    return result;
}

} // namespace qv
