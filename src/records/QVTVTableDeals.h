/*
 * Groups two teams, held by shared pointer, with a list of deals; fromDictionary fills it in one
 * go and the setters piece by piece.
 */
#pragma once

#include "records/QVTVTableDeal.h"
#include "records/QVTVTeam.h"

#include <QJsonObject>
#include <QList>

#include <memory>

namespace qv {

class QVTVTableDeals;
using QVTVTableDealsPtr = std::shared_ptr<QVTVTableDeals>;

// The deals played at one table, with its two teams.
class QVTVTableDeals {
public:
    QVTVTableDeals() = default;
    static QVTVTableDealsPtr fromDictionary(const QJsonObject& dictionary);

    // Null in a default-built object until a team is set, so check before use.
    const QVTVTeamPtr& teamNS() const { return m_teamNS; }
    // Shares the team instead of copying it: a later change to its score shows here too.
    void setTeamNS(const QVTVTeamPtr& v) { m_teamNS = v; }
    const QVTVTeamPtr& teamEW() const { return m_teamEW; }
    void setTeamEW(const QVTVTeamPtr& v) { m_teamEW = v; }
    const QList<QVTVTableDealPtr>& deals() const { return m_deals; }
    void setDeals(const QList<QVTVTableDealPtr>& v) { m_deals = v; }

private:
    QVTVTeamPtr m_teamNS;
    QVTVTeamPtr m_teamEW;
    QList<QVTVTableDealPtr> m_deals;
};

} // namespace qv
