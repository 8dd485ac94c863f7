#pragma once

#include "records/TournamentResultForPlayer.h"

#include <QJsonObject>
#include <QList>

#include <optional>

namespace qv {

// One page of a tournament's ranking.
class TournamentRanking {
public:
    // The plain record: offset and total size -1.
    TournamentRanking() = default;

    // Numbers also accepted as numeric texts; never fails.
    static TournamentRanking fromDictionary(const QJsonObject& dictionary);
    static TournamentRanking rankingWithDictionary(const QJsonObject& dictionary) {
        return fromDictionary(dictionary);
    }

    qint32 offset() const { return m_offset; }
    void setOffset(qint32 v) { m_offset = v; }
    qint32 totalSize() const { return m_totalSize; }
    void setTotalSize(qint32 v) { m_totalSize = v; }
    bool moreResultsToLoad() const { return m_moreResultsToLoad; }
    void setMoreResultsToLoad(bool v) { m_moreResultsToLoad = v; }
    // No list when the answer had none.
    const std::optional<QList<TournamentResultForPlayerPtr>>& items() const { return m_items; }
    std::optional<QList<TournamentResultForPlayerPtr>>& items() { return m_items; }
    void setItems(std::optional<QList<TournamentResultForPlayerPtr>> v) { m_items = std::move(v); }
    const TournamentResultForPlayerPtr& playerRanking() const { return m_playerRanking; }
    void setPlayerRanking(TournamentResultForPlayerPtr v) { m_playerRanking = std::move(v); }

private:
    qint32 m_offset = -1;
    qint32 m_totalSize = -1;
    bool m_moreResultsToLoad = false;
    std::optional<QList<TournamentResultForPlayerPtr>> m_items;
    TournamentResultForPlayerPtr m_playerRanking;
};

} // namespace qv
