#pragma once

#include "records/DuelHistory.h"

#include <QJsonObject>
#include <QList>

#include <memory>

namespace qv {

class DuelSummary;
using DuelSummaryPtr = std::shared_ptr<DuelSummary>;

// One page of the player's duel list: one row per opponent, with the server's paging counts.
class DuelSummary {
public:
    // Never fails: "offset" and "totalSize" read 0 unless whole numbers; elements of "results"
    // that are not objects are left out with a log line.
    static DuelSummaryPtr fromDictionary(const QJsonObject& dictionary);
    // "offset", "totalSize" and "results"; the two flags are the client's own and not written.
    QJsonObject toJson() const;

    // Whether the page lists friends only. The answer does not say; the caller sets it from its
    // request.
    bool isFriends() const { return m_isFriends; }
    void setIsFriends(bool v) { m_isFriends = v; }
    // The page no longer matches the server and must be loaded again.
    bool dirty() const { return m_dirty; }
    void setDirty(bool v) { m_dirty = v; }
    qint64 offset() const { return m_offset; }
    void setOffset(qint64 v) { m_offset = v; }
    qint64 totalSize() const { return m_totalSize; }
    void setTotalSize(qint64 v) { m_totalSize = v; }
    const QList<DuelHistoryPtr>& duelHistories() const { return m_duelHistories; }
    void setDuelHistories(QList<DuelHistoryPtr> v) { m_duelHistories = std::move(v); }

    // Marks the page dirty when a row that is not "no duel" has expired (server time), then
    // answers dirty; never clears it. A row without an expiration date does not count.
    bool needsReload();
    // Puts the history in place of the first row with the same opponent; false when there is none
    // (the history is not added).
    bool updateDuelHistory(const DuelHistoryPtr& history);
    // Removes the first row of that opponent, if any.
    void removeDuelHistory(qint64 playerID);

private:
    bool m_isFriends = false;
    bool m_dirty = false;
    qint64 m_offset = 0;
    qint64 m_totalSize = 0;
    QList<DuelHistoryPtr> m_duelHistories;
};

} // namespace qv
