#pragma once

#include "records/TournamentResult.h"

#include <QJsonObject>

namespace qv {

// The comparison shown after the player has replayed a deal. The three rows share the record's
// result type so that they are formatted alike.
class ReplayResult {
public:
    ReplayResult() = default;

    static ReplayResult fromDictionary(const QJsonObject& dictionary);

    const TournamentResultPtr& mostPlayedResults() const { return m_mostPlayedResults; }
    void setMostPlayedResults(TournamentResultPtr v) { m_mostPlayedResults = std::move(v); }
    const TournamentResultPtr& playerResults() const { return m_playerResults; }
    void setPlayerResults(TournamentResultPtr v) { m_playerResults = std::move(v); }
    const TournamentResultPtr& replayResults() const { return m_replayResults; }
    void setReplayResults(TournamentResultPtr v) { m_replayResults = std::move(v); }
    qint32 resultType() const { return m_resultType; }
    void setResultType(qint32 v) { m_resultType = v; }
    qint32 nbTotalPlayer() const { return m_nbTotalPlayer; }
    void setNbTotalPlayer(qint32 v) { m_nbTotalPlayer = v; }

private:
    TournamentResultPtr m_mostPlayedResults;
    TournamentResultPtr m_playerResults;
    TournamentResultPtr m_replayResults;
    qint32 m_resultType = 0;
    qint32 m_nbTotalPlayer = -1;
};

} // namespace qv
