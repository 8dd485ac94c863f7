/*
 * Holds one deal at a table: contract, lead, tricks, and a score and a result for each side. The
 * two sides are stored separately and no setter updates the other, so a caller who wants them to
 * agree must set both.
 */
#pragma once

#include "model/Contract.h"

#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

class QVTVTableDeal;
using QVTVTableDealPtr = std::shared_ptr<QVTVTableDeal>;

// One deal played at a broadcast table.
class QVTVTableDeal {
public:
    QVTVTableDeal() = default;
    static QVTVTableDealPtr fromDictionary(const QJsonObject& dictionary);

    qint64 index() const { return m_index; }
    void setIndex(qint64 v) { m_index = v; }
    const std::optional<Contract>& contract() const { return m_contract; }
    void setContract(const std::optional<Contract>& v) { m_contract = v; }
    const std::optional<QString>& lead() const { return m_lead; }
    void setLead(const std::optional<QString>& v) { m_lead = v; }
    qint64 nbTricks() const { return m_nbTricks; }
    void setNbTricks(qint64 v) { m_nbTricks = v; }
    qint64 scoreNS() const { return m_scoreNS; }
    void setScoreNS(qint64 v) { m_scoreNS = v; }
    qint64 scoreEW() const { return m_scoreEW; }
    void setScoreEW(qint64 v) { m_scoreEW = v; }
    double resultNS() const { return m_resultNS; }
    void setResultNS(double v) { m_resultNS = v; }
    double resultEW() const { return m_resultEW; }
    void setResultEW(double v) { m_resultEW = v; }

private:
    // Stays -1 until set or read, as in QVTVScore; QVTVDealResult starts at 0 instead.
    qint64 m_index = -1;
    // Absent until set or read, so test it before dereferencing.
    std::optional<Contract> m_contract;
    std::optional<QString> m_lead;
    qint64 m_nbTricks = 0;
    qint64 m_scoreNS = 0;
    qint64 m_scoreEW = 0;
    // Double, unlike the whole-number scores, so a fraction such as 0.5 is kept.
    double m_resultNS = 0;
    double m_resultEW = 0;
};

} // namespace qv
