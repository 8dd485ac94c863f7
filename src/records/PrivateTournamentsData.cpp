#include "records/PrivateTournamentsData.h"

namespace qv {

PrivateTournamentsDataPtr PrivateTournamentsData::fromDictionary(const QJsonObject& dictionary) {
    auto record = std::make_shared<PrivateTournamentsData>();
    record->m_dictionary = dictionary;
    return record;
}

} // namespace qv
