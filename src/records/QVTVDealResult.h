/*
 * Holds a deal's number and a list of shared match results, filled by fromDictionary or through
 * the setters.
 */
#pragma once

#include "records/QVTVMatchDealResult.h"

#include <QJsonObject>
#include <QList>

#include <memory>

namespace qv {

// Declared early so the pointer alias can name the class and the factory can return that alias.
class QVTVDealResult;
using QVTVDealResultPtr = std::shared_ptr<QVTVDealResult>;

// The results of one deal across the matches.
class QVTVDealResult {
public:
    QVTVDealResult() = default;
    static QVTVDealResultPtr fromDictionary(const QJsonObject& dictionary);

    qint64 dealIndex() const { return m_dealIndex; }
    void setDealIndex(qint64 v) { m_dealIndex = v; }
    const QList<QVTVMatchDealResultPtr>& matchesDealsResult() const { return m_matchesDealsResult; }
    void setMatchesDealsResult(const QList<QVTVMatchDealResultPtr>& v) { m_matchesDealsResult = v; }

private:
    qint64 m_dealIndex = 0;
    // The entries are shared pointers, so copying the list copies no match result.
    QList<QVTVMatchDealResultPtr> m_matchesDealsResult;
};

} // namespace qv
