#pragma once

#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

class PlayerRequest;
using PlayerRequestPtr = std::shared_ptr<PlayerRequest>;

// An invitation or a join request as the player sees it.
class PlayerRequest {
public:
    // Never fails: a missing, null or mistyped key keeps its default.
    static PlayerRequestPtr fromDictionary(const QJsonObject& dictionary);

    const std::optional<QString>& ID() const { return m_ID; }
    void setID(const std::optional<QString>& v) { m_ID = v; }
    // The team concerned.
    const std::optional<QString>& teamID() const { return m_teamID; }
    void setTeamID(const std::optional<QString>& v) { m_teamID = v; }

private:
    std::optional<QString> m_ID;
    std::optional<QString> m_teamID;
};

} // namespace qv
