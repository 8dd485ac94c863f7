/*
 * Reads the four training totals out of a JSON object; a key that yields no value counts as zero,
 * so a partial dictionary still gives a usable object.
 */
#include "records/TrainingSummary.h"

#include "platform/JsonReader.h"

namespace qv {

TrainingSummary TrainingSummary::fromDictionary(const QJsonObject& dictionary) {
    const JsonReader r(dictionary);
    TrainingSummary s;
    s.m_nbPlayedDealIMP = r.int64("nbPlayedDealIMP").value_or(0);
    s.m_cumulResultIMP = r.real("cumulResultIMP").value_or(0.0);
    s.m_nbPlayedDealMP = r.int64("nbPlayedDealMP").value_or(0);
    s.m_cumulResultMP = r.real("cumulResultMP").value_or(0.0);
    return s;
}

} // namespace qv
