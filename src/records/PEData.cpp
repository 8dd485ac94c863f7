#include "records/PEData.h"

namespace qv {

PEDataPtr PEData::fromDictionary(const QJsonObject& dictionary) {
    auto record = std::make_shared<PEData>();
    record->m_dictionary = dictionary;
    return record;
}

} // namespace qv
