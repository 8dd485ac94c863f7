/*
 * Carries one match's part of a deal result: the match id, both teams, a result for each side and
 * the results per table. QVTVDealResult keeps a list of these through shared pointers, so an edit
 * through a setter is seen by the other holders.
 */
#pragma once

#include "records/QVTVTableDealResult.h"
#include "records/QVTVTeam.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>

namespace qv {

class QVTVMatchDealResult;
using QVTVMatchDealResultPtr = std::shared_ptr<QVTVMatchDealResult>;

// The result of one deal in one match.
class QVTVMatchDealResult {
public:
    // Public because std::make_shared has to call it from outside the class.
    QVTVMatchDealResult() = default;
    static QVTVMatchDealResultPtr fromDictionary(const QJsonObject& dictionary);

    const QString& matchID() const { return m_matchID; }
    void setMatchID(const QString& v) { m_matchID = v; }
    const QVTVTeamPtr& teamHome() const { return m_teamHome; }
    void setTeamHome(const QVTVTeamPtr& v) { m_teamHome = v; }
    const QVTVTeamPtr& teamAway() const { return m_teamAway; }
    void setTeamAway(const QVTVTeamPtr& v) { m_teamAway = v; }
    float resultHome() const { return m_resultHome; }
    void setResultHome(float v) { m_resultHome = v; }
    float resultAway() const { return m_resultAway; }
    void setResultAway(float v) { m_resultAway = v; }
    const QList<QVTVTableDealResultPtr>& tablesDealResult() const { return m_tablesDealResult; }
    void setTablesDealResult(const QList<QVTVTableDealResultPtr>& v) { m_tablesDealResult = v; }

private:
    // A missing id is stored as an empty text; QVTVMatch keeps its id optional instead.
    QString m_matchID;
    QVTVTeamPtr m_teamHome;
    QVTVTeamPtr m_teamAway;
    // Float here, while QVTVTableDeal keeps its results as double.
    float m_resultHome = 0;
    float m_resultAway = 0;
    QList<QVTVTableDealResultPtr> m_tablesDealResult;
};

} // namespace qv
