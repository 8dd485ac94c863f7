/*
 * Keeps one table's result as a plain mutable record that is passed around by shared pointer.
 * fromDictionary fills it from JSON, and the setters replace single fields without checking them
 * or adjusting the others. Holders of the same pointer see each other's changes.
 */
#pragma once

#include "model/Contract.h"

#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

class QVTVTableDealResult;
using QVTVTableDealResultPtr = std::shared_ptr<QVTVTableDealResult>;

// The outcome of one deal at one table of a match.
class QVTVTableDealResult {
public:
    QVTVTableDealResult() = default;
    static QVTVTableDealResultPtr fromDictionary(const QJsonObject& dictionary);

    qint64 index() const { return m_index; }
    void setIndex(qint64 v) { m_index = v; }
    const std::optional<QString>& tableID() const { return m_tableID; }
    void setTableID(const std::optional<QString>& v) { m_tableID = v; }
    // An empty optional means no contract is held, so test it before dereferencing.
    const std::optional<Contract>& contract() const { return m_contract; }
    void setContract(const std::optional<Contract>& v) { m_contract = v; }
    // Opening lead as a card text.
    const std::optional<QString>& lead() const { return m_lead; }
    void setLead(const std::optional<QString>& v) { m_lead = v; }
    qint64 nbTricks() const { return m_nbTricks; }
    void setNbTricks(qint64 v) { m_nbTricks = v; }
    qint64 scoreNS() const { return m_scoreNS; }
    void setScoreNS(qint64 v) { m_scoreNS = v; }
    bool teamHomeNS() const { return m_teamHomeNS; }
    void setTeamHomeNS(bool v) { m_teamHomeNS = v; }

private:
    // The -1 defaults match the fallbacks in fromDictionary, so a default-built record and one
    // read from an empty object agree on index, tricks and score.
    qint64 m_index = -1;
    std::optional<QString> m_tableID;
    std::optional<Contract> m_contract;
    std::optional<QString> m_lead;
    qint64 m_nbTricks = -1;
    qint64 m_scoreNS = -1;
    bool m_teamHomeNS = false;
};

} // namespace qv
