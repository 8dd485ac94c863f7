/*
 * Reads the two teams and the deal list of one table through the live helpers, which turn nested
 * JSON into records of the named type.
 */
#include "records/QVTVTableDeals.h"

#include "records/LiveReading.h"

namespace qv {

QVTVTableDealsPtr QVTVTableDeals::fromDictionary(const QJsonObject& dictionary) {
    auto deals = std::make_shared<QVTVTableDeals>();
    deals->m_teamNS = live::record<QVTVTeam>(dictionary, "teamNS");
    deals->m_teamEW = live::record<QVTVTeam>(dictionary, "teamEW");
    deals->m_deals = live::records<QVTVTableDeal>(dictionary, "deals");
    return deals;
}

} // namespace qv
