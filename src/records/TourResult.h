#pragma once

#include "records/TeamPlayer.h"

#include <QJsonObject>

#include <memory>

namespace qv {

class TourResult;
using TourResultPtr = std::shared_ptr<TourResult>;

// One member's result in a team tour.
class TourResult {
public:
    // Never fails: a missing, null or mistyped key keeps its default.
    static TourResultPtr fromDictionary(const QJsonObject& dictionary);

    const TeamPlayerPtr& player() const { return m_player; }
    void setPlayer(const TeamPlayerPtr& v) { m_player = v; }
    qint64 rank() const { return m_rank; }
    void setRank(qint64 v) { m_rank = v; }
    qint64 points() const { return m_points; }
    void setPoints(qint64 v) { m_points = v; }

private:
    TeamPlayerPtr m_player;
    qint64 m_rank = 0;
    qint64 m_points = 0;
};

} // namespace qv
