#pragma once

#include "records/PrivateTournament.h"

#include <QJsonObject>

#include <memory>

namespace qv {

class PrivateTournamentData;
using PrivateTournamentDataPtr = std::shared_ptr<PrivateTournamentData>;

// The answer that wraps one private tournament.
class PrivateTournamentData {
public:
    // "tournament" when it is an object.
    static PrivateTournamentDataPtr fromDictionary(const QJsonObject& dictionary);

    // None when the answer had no tournament object.
    const PrivateTournamentPtr& tournament() const { return m_tournament; }
    void setTournament(PrivateTournamentPtr v) { m_tournament = std::move(v); }

private:
    PrivateTournamentPtr m_tournament;
};

} // namespace qv
