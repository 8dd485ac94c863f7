/*
 * Wraps a copy of the answer object in a new record whose flags start false.
 */
#include "server/DuelSummary.h"

namespace qv {

DuelSummaryPtr DuelSummary::fromDictionary(const QJsonObject& dictionary) {
    auto record = std::make_shared<DuelSummary>();
    record->m_dictionary = dictionary;
    return record;
}

} // namespace qv
