/*
 * Holds one row of a ranking: a place, a score with its unit, and a team's name and country code.
 * Nothing here ties the rank to the score, so setting one leaves the other as it was.
 */
#pragma once

#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

class QVTVRanking;
using QVTVRankingPtr = std::shared_ptr<QVTVRanking>;

// One row of a contest ranking.
class QVTVRanking {
public:
    QVTVRanking() = default;
    static QVTVRankingPtr fromDictionary(const QJsonObject& dictionary);

    qint64 rank() const { return m_rank; }
    void setRank(qint64 v) { m_rank = v; }
    double totalScore() const { return m_totalScore; }
    void setTotalScore(double v) { m_totalScore = v; }
    // Unit of the score: "VP", "MP", "IMP".
    const std::optional<QString>& typeScore() const { return m_typeScore; }
    void setTypeScore(const std::optional<QString>& v) { m_typeScore = v; }
    const std::optional<QString>& teamName() const { return m_teamName; }
    void setTeamName(const std::optional<QString>& v) { m_teamName = v; }
    const std::optional<QString>& countryCode() const { return m_countryCode; }
    void setCountryCode(const std::optional<QString>& v) { m_countryCode = v; }

private:
    // Also 0 when no rank was read.
    qint64 m_rank = 0;
    double m_totalScore = 0;
    // Absent when no unit was read, so it must be tested before it is dereferenced; the same holds
    // for the two texts below.
    std::optional<QString> m_typeScore;
    std::optional<QString> m_teamName;
    std::optional<QString> m_countryCode;
};

} // namespace qv
