#pragma once

#include "model/Contract.h"
#include "records/Tournament.h"
#include "records/TournamentResult.h"

#include <QJsonObject>
#include <QList>

#include <memory>
#include <optional>

namespace qv {

class ResultsForDeal;
using ResultsForDealPtr = std::shared_ptr<ResultsForDeal>;

// One page of the ranking of all players on one deal. Its rows point back to it weakly, so it is
// always built shared.
class ResultsForDeal {
public:
    ResultsForDeal() = default;

    static ResultsForDealPtr fromDictionary(const QJsonObject& dictionary);

    // Position of the player's own row in the whole ranking.
    qint64 IndexResultPlayer() const { return m_IndexResultPlayer; }
    void setIndexResultPlayer(qint64 v) { m_IndexResultPlayer = v; }
    // The contract the player reached, declared by South.
    const std::optional<Contract>& playerContract() const { return m_playerContract; }
    void setPlayerContract(std::optional<Contract> v) { m_playerContract = std::move(v); }
    const TournamentPtr& tournament() const { return m_tournament; }
    void setTournament(TournamentPtr v) { m_tournament = std::move(v); }
    const std::optional<QList<TournamentResultPtr>>& results() const { return m_results; }
    void setResults(std::optional<QList<TournamentResultPtr>> v) { m_results = std::move(v); }
    qint64 totalSize() const { return m_totalSize; }
    void setTotalSize(qint64 v) { m_totalSize = v; }
    qint64 offset() const { return m_offset; }
    void setOffset(qint64 v) { m_offset = v; }

private:
    qint64 m_IndexResultPlayer = -1;
    std::optional<Contract> m_playerContract;
    TournamentPtr m_tournament;
    std::optional<QList<TournamentResultPtr>> m_results;
    qint64 m_totalSize = 0;
    qint64 m_offset = 0;
};

} // namespace qv
