/*
 * Reads the list of deal results from JSON and looks one up by its deal index.
 */
#include "records/QVTVDealResults.h"

#include "records/LiveReading.h"

namespace qv {

QVTVDealResultsPtr QVTVDealResults::fromDictionary(const QJsonObject& dictionary) {
    auto results = std::make_shared<QVTVDealResults>();
    results->m_dealsResult = live::records<QVTVDealResult>(dictionary, "dealsResult");
    return results;
}

// Scans in list order and skips null entries; with indexes 1, 2, 2 a call for 2 returns the second
// entry.
QVTVDealResultPtr QVTVDealResults::result(qint64 dealIndex) const {
    for (const QVTVDealResultPtr& entry : m_dealsResult)
        if (entry && entry->dealIndex() == dealIndex)
            return entry;
    // An index that no entry carries gives null, so callers must check.
    return nullptr;
}

} // namespace qv
