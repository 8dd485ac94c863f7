#pragma once

#include "records/QVTVDealResult.h"

#include <QJsonObject>
#include <QList>

#include <memory>

namespace qv {

class QVTVDealResults;
using QVTVDealResultsPtr = std::shared_ptr<QVTVDealResults>;

// The deal results of a table's event, one entry per deal.
class QVTVDealResults {
public:
    QVTVDealResults() = default;
    static QVTVDealResultsPtr fromDictionary(const QJsonObject& dictionary);

    const QList<QVTVDealResultPtr>& dealsResult() const { return m_dealsResult; }
    void setDealsResult(const QList<QVTVDealResultPtr>& v) { m_dealsResult = v; }

    // The first entry of that deal.
    QVTVDealResultPtr result(qint64 dealIndex) const;

private:
    QList<QVTVDealResultPtr> m_dealsResult;
};

} // namespace qv
