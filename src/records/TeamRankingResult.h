#pragma once

#include "records/TeamResult.h"
#include "records/TournamentResultForPlayer.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

class TeamRankingResult;
using TeamRankingResultPtr = std::shared_ptr<TeamRankingResult>;

// One page of a championship ranking, of teams or of players.
class TeamRankingResult {
public:
    // Never fails: a missing, null or mistyped key keeps its default.
    static TeamRankingResultPtr fromDictionary(const QJsonObject& dictionary);

    // None when the answer has no list; an empty list when it is empty.
    const std::optional<QList<TeamResultPtr>>& teamRanking() const { return m_teamRanking; }
    void setTeamRanking(std::optional<QList<TeamResultPtr>> v) { m_teamRanking = std::move(v); }
    const std::optional<QList<TournamentResultForPlayer>>& playerRanking() const { return m_playerRanking; }
    void setPlayerRanking(std::optional<QList<TournamentResultForPlayer>> v) {
        m_playerRanking = std::move(v);
    }
    qint64 offset() const { return m_offset; }
    void setOffset(qint64 v) { m_offset = v; }
    // A single team line sent beside the page.
    const TeamResultPtr& teamResult() const { return m_teamResult; }
    void setTeamResult(TeamResultPtr v) { m_teamResult = std::move(v); }
    const std::optional<TournamentResultForPlayer>& playerResult() const { return m_playerResult; }
    void setPlayerResult(std::optional<TournamentResultForPlayer> v) { m_playerResult = std::move(v); }
    qint64 totalSize() const { return m_totalSize; }
    void setTotalSize(qint64 v) { m_totalSize = v; }

private:
    std::optional<QList<TeamResultPtr>> m_teamRanking;
    std::optional<QList<TournamentResultForPlayer>> m_playerRanking;
    qint64 m_offset = 0;
    TeamResultPtr m_teamResult;
    std::optional<TournamentResultForPlayer> m_playerResult;
    qint64 m_totalSize = 0;
};

} // namespace qv
