#include "records/Duel.h"

namespace qv {

DuelPtr Duel::fromDictionary(const QJsonObject& dictionary) {
    auto record = std::make_shared<Duel>();
    record->m_dictionary = dictionary;
    return record;
}

} // namespace qv
