#pragma once

#include "records/DealResult.h"
#include "records/Tournament.h"

#include <QJsonObject>
#include <QList>

#include <optional>

namespace qv {

// A tournament with the player's result on each of its deals.
class ResultDealTournament {
public:
    ResultDealTournament() = default;

    static ResultDealTournament fromDictionary(const QJsonObject& dictionary);
    static ResultDealTournament resultWithDictionary(const QJsonObject& dictionary) {
        return fromDictionary(dictionary);
    }

    // In the order of the answer; no list when the answer had none.
    const std::optional<QList<DealResult>>& dealDetails() const { return m_dealDetails; }
    void setDealDetails(std::optional<QList<DealResult>> v) { m_dealDetails = std::move(v); }
    const TournamentPtr& tournament() const { return m_tournament; }
    void setTournament(TournamentPtr v) { m_tournament = std::move(v); }

private:
    std::optional<QList<DealResult>> m_dealDetails;
    TournamentPtr m_tournament;
};

} // namespace qv
