/*
 * Holds a deal's outcome: contract, lead, score and trick count. A default object and one read
 * from JSON without these numbers agree on them: index -1, the other two 0.
 */
#pragma once

#include "model/Contract.h"

#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

class QVTVScore;
using QVTVScorePtr = std::shared_ptr<QVTVScore>;

// The score of one deal at a table: the value of a SCORE event.
class QVTVScore {
public:
    QVTVScore() = default;
    static QVTVScorePtr fromDictionary(const QJsonObject& dictionary);

    qint64 dealIndex() const { return m_dealIndex; }
    void setDealIndex(qint64 v) { m_dealIndex = v; }
    const std::optional<Contract>& contract() const { return m_contract; }
    void setContract(const std::optional<Contract>& v) { m_contract = v; }
    const std::optional<QString>& lead() const { return m_lead; }
    void setLead(const std::optional<QString>& v) { m_lead = v; }
    qint64 score() const { return m_score; }
    void setScore(qint64 v) { m_score = v; }
    qint64 nbTricks() const { return m_nbTricks; }
    void setNbTricks(qint64 v) { m_nbTricks = v; }

private:
    // Stays -1 until an index is set or read.
    qint64 m_dealIndex = -1;
    std::optional<Contract> m_contract;
    std::optional<QString> m_lead;
    // A 0 can be a real score or a missing one; the field does not tell them apart.
    qint64 m_score = 0;
    qint64 m_nbTricks = 0;
};

} // namespace qv
