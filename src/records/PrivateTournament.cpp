#include "records/PrivateTournament.h"

#include "records/JsonRead.h"

namespace qv {

PrivateTournamentPtr PrivateTournament::fromDictionary(const QJsonObject& dictionary) {
    auto record = std::make_shared<PrivateTournament>();
    record->m_dictionary = dictionary;
    record->m_tournamentID = json::string(dictionary.value("tournamentID")).value_or(QString());
    return record;
}

} // namespace qv
