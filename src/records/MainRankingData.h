#pragma once

#include "records/MainRankingPlayer.h"

#include <QJsonObject>
#include <QList>

#include <memory>

namespace qv {

class MainRankingData;
using MainRankingDataPtr = std::shared_ptr<MainRankingData>;

// One page of a main ranking, read from the whole answer of "getMainRanking".
class MainRankingData {
public:
    MainRankingData() = default;

    // Never fails; the rows are always a list (empty when "ranking" is not a list of objects).
    static MainRankingDataPtr fromDictionary(const QJsonObject& dictionary);

    qint64 offset() const { return m_offset; }
    void setOffset(qint64 v) { m_offset = v; }
    qint64 totalSize() const { return m_totalSize; }
    void setTotalSize(qint64 v) { m_totalSize = v; }
    // The signed-in player's own row, when the answer carries one.
    const MainRankingPlayerPtr& rankingPlayer() const { return m_rankingPlayer; }
    void setRankingPlayer(const MainRankingPlayerPtr& v) { m_rankingPlayer = v; }
    const QList<MainRankingPlayerPtr>& ranking() const { return m_ranking; }
    void setRanking(const QList<MainRankingPlayerPtr>& v) { m_ranking = v; }
    qint64 nbRankedPlayers() const { return m_nbRankedPlayers; }
    void setNbRankedPlayers(qint64 v) { m_nbRankedPlayers = v; }

private:
    qint64 m_offset = -1;
    qint64 m_totalSize = -1;
    MainRankingPlayerPtr m_rankingPlayer;
    QList<MainRankingPlayerPtr> m_ranking;
    qint64 m_nbRankedPlayers = -1;
};

} // namespace qv
