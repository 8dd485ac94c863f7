#pragma once

#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

class TeamPlayer;
using TeamPlayerPtr = std::shared_ptr<TeamPlayer>;

// A member of a team, or a player offered for invitation.
class TeamPlayer {
public:
    TeamPlayer() = default;

    // Never fails: a missing, null or mistyped key keeps its default.
    static TeamPlayerPtr fromDictionary(const QJsonObject& dictionary);

    const std::optional<qint64>& playerID() const { return m_playerID; }
    void setPlayerID(const std::optional<qint64>& v) { m_playerID = v; }
    const QString& pseudo() const { return m_pseudo; }
    void setPseudo(const QString& v) { m_pseudo = v; }

private:
    std::optional<qint64> m_playerID;
    QString m_pseudo;
};

} // namespace qv
