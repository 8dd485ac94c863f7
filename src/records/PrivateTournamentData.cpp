/*
 * Unwraps the answer's tournament object; when there is none, the record is still returned, with a
 * null tournament pointer inside.
 */
#include "records/PrivateTournamentData.h"

namespace qv {

PrivateTournamentDataPtr PrivateTournamentData::fromDictionary(const QJsonObject& dictionary) {
    auto record = std::make_shared<PrivateTournamentData>();
    const QJsonValue tournament = dictionary.value("tournament");
    if (tournament.isObject())
        record->m_tournament = PrivateTournament::fromDictionary(tournament.toObject());
    return record;
}

} // namespace qv
