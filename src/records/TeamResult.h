/*
 * Stores one team's place in a ranking as plain values that can be changed after reading. The
 * texts are optional, so an absent name differs from an empty one, while the numbers start at 0
 * and carry no sign of absence. Records are handed out through TeamResultPtr, so a setter called
 * through one holder is seen by the other holders of the same record.
 */
#pragma once

#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

class TeamResult;
using TeamResultPtr = std::shared_ptr<TeamResult>;

// One team's line in a championship ranking.
class TeamResult {
public:
    // Never fails: a missing, null or mistyped key keeps its default.
    static TeamResultPtr fromDictionary(const QJsonObject& dictionary);

    const std::optional<QString>& teamID() const { return m_teamID; }
    void setTeamID(std::optional<QString> v) { m_teamID = std::move(v); }
    const std::optional<QString>& name() const { return m_name; }
    void setName(std::optional<QString> v) { m_name = std::move(v); }
    const std::optional<QString>& countryCode() const { return m_countryCode; }
    void setCountryCode(std::optional<QString> v) { m_countryCode = std::move(v); }
    qint64 rank() const { return m_rank; }
    void setRank(qint64 v) { m_rank = v; }
    qint64 points() const { return m_points; }
    void setPoints(qint64 v) { m_points = v; }
    qint64 trend() const { return m_trend; }
    void setTrend(qint64 v) { m_trend = v; }

private:
    std::optional<QString> m_teamID;
    std::optional<QString> m_name;
    std::optional<QString> m_countryCode;
    qint64 m_rank = 0;
    qint64 m_points = 0;
    qint64 m_trend = 0;
};

} // namespace qv
