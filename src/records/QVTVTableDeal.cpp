/*
 * Reads one played deal from JSON, with the contract taken from the same dictionary as the other
 * fields.
 */
#include "records/QVTVTableDeal.h"

#include "records/LiveReading.h"

namespace qv {

QVTVTableDealPtr QVTVTableDeal::fromDictionary(const QJsonObject& dictionary) {
    auto deal = std::make_shared<QVTVTableDeal>();
    deal->m_index = live::integer(dictionary, "dealIndex").value_or(-1);
    deal->m_contract = liveContractFromDictionary(dictionary);
    deal->m_lead = live::text(dictionary, "leadCard");
    deal->m_nbTricks = live::integer(dictionary, "nbTricks").value_or(0);
    // Each side is read on its own and not derived from the other: with scoreNS 420 and no
    // scoreEW, the second is 0.
    deal->m_scoreNS = live::integer(dictionary, "scoreNS").value_or(0);
    deal->m_scoreEW = live::integer(dictionary, "scoreEW").value_or(0);
    deal->m_resultNS = live::number(dictionary, "resultNS").value_or(0);
    deal->m_resultEW = live::number(dictionary, "resultEW").value_or(0);
    return deal;
}

} // namespace qv
