#pragma once

#include <QJsonObject>

#include <memory>

namespace qv {

class TeamRankingResult;
using TeamRankingResultPtr = std::shared_ptr<TeamRankingResult>;

// One page of a championship ranking, read from the whole answer.
class TeamRankingResult {
public:
    // Never fails: a missing, null or mistyped key keeps its default.
    static TeamRankingResultPtr fromDictionary(const QJsonObject& dictionary);

    qint64 offset() const { return m_offset; }
    void setOffset(qint64 v) { m_offset = v; }
    qint64 totalSize() const { return m_totalSize; }
    void setTotalSize(qint64 v) { m_totalSize = v; }

private:
    qint64 m_offset = 0;
    qint64 m_totalSize = 0;
};

} // namespace qv
