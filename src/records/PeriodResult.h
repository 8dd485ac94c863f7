/*
 * Carries one member's figures for a team period, with the member as a shared TeamPlayer.
 * fromDictionary fills a new record, and the setters can replace single values afterwards without
 * any check between them.
 */
#pragma once

#include "records/TeamPlayer.h"

#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

class PeriodResult;
using PeriodResultPtr = std::shared_ptr<PeriodResult>;

// One member's result over a team period.
class PeriodResult {
public:
    // Never fails: a missing, null or mistyped key keeps its default.
    static PeriodResultPtr fromDictionary(const QJsonObject& dictionary);

    // Null when the dictionary held no "player" object, so test it before use.
    const TeamPlayerPtr& player() const { return m_player; }
    void setPlayer(TeamPlayerPtr v) { m_player = std::move(v); }
    double result() const { return m_result; }
    void setResult(double v) { m_result = v; }
    qint64 rank() const { return m_rank; }
    void setRank(qint64 v) { m_rank = v; }
    qint64 count() const { return m_count; }
    void setCount(qint64 v) { m_count = v; }
    qint64 points() const { return m_points; }
    void setPoints(qint64 v) { m_points = v; }
    qint64 nbPlayedTour() const { return m_nbPlayedTour; }
    void setNbPlayedTour(qint64 v) { m_nbPlayedTour = v; }

private:
    TeamPlayerPtr m_player;
    // Kept as a double because it is read as a number that may have a fraction, unlike the integer
    // counters below.
    double m_result = 0;
    qint64 m_rank = 0;
    qint64 m_count = 0;
    qint64 m_points = 0;
    qint64 m_nbPlayedTour = 0;
};

} // namespace qv
