#pragma once

#include "records/TeamLight.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

class TeamSearchResult;
using TeamSearchResultPtr = std::shared_ptr<TeamSearchResult>;

// One page of the team search.
class TeamSearchResult {
public:
    // Never fails: a missing, null or mistyped key keeps its default.
    static TeamSearchResultPtr fromDictionary(const QJsonObject& dictionary);

    const QList<TeamLightPtr>& teams() const { return m_teams; }
    void setTeams(QList<TeamLightPtr> v) { m_teams = std::move(v); }
    qint64 offset() const { return m_offset; }
    void setOffset(qint64 v) { m_offset = v; }
    qint64 totalSize() const { return m_totalSize; }
    void setTotalSize(qint64 v) { m_totalSize = v; }

private:
    QList<TeamLightPtr> m_teams;
    qint64 m_offset = 0;
    qint64 m_totalSize = 0;
};

} // namespace qv
