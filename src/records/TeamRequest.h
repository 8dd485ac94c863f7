#pragma once

#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

class TeamRequest;
using TeamRequestPtr = std::shared_ptr<TeamRequest>;

// A join request or an invitation as the team sees it.
class TeamRequest {
public:
    // Never fails: a missing, null or mistyped key keeps its default.
    static TeamRequestPtr fromDictionary(const QJsonObject& dictionary);

    const std::optional<QString>& ID() const { return m_ID; }
    void setID(const std::optional<QString>& v) { m_ID = v; }
    // The player concerned.
    const std::optional<qint64>& playerID() const { return m_playerID; }
    void setPlayerID(const std::optional<qint64>& v) { m_playerID = v; }

private:
    std::optional<QString> m_ID;
    std::optional<qint64> m_playerID;
};

} // namespace qv
