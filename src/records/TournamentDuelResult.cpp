#include "records/TournamentDuelResult.h"

namespace qv {

TournamentDuelResultPtr TournamentDuelResult::fromDictionary(const QJsonObject& dictionary) {
    auto record = std::make_shared<TournamentDuelResult>();
    record->m_dictionary = dictionary;
    return record;
}

} // namespace qv
