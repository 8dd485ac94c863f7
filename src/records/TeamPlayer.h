#pragma once

#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

class TeamPlayer;
using TeamPlayerPtr = std::shared_ptr<TeamPlayer>;

// A member of a team, or a player offered for invitation. Built empty or from an answer;
// copies are plain value copies.
class TeamPlayer {
public:
    TeamPlayer() = default;
    // Never fails: a missing, null or mistyped key keeps its default.
    static TeamPlayerPtr fromDictionary(const QJsonObject& dictionary);

    const std::optional<qint64>& playerID() const { return m_playerID; }
    void setPlayerID(std::optional<qint64> v) { m_playerID = std::move(v); }
    const QString& pseudo() const { return m_pseudo; }
    void setPseudo(QString v) { m_pseudo = std::move(v); }
    bool avatar() const { return m_avatar; }
    void setAvatar(bool v) { m_avatar = v; }
    const std::optional<QString>& countryCode() const { return m_countryCode; }
    void setCountryCode(std::optional<QString> v) { m_countryCode = std::move(v); }
    bool connected() const { return m_connected; }
    void setConnected(bool v) { m_connected = v; }
    bool captain() const { return m_captain; }
    void setCaptain(bool v) { m_captain = v; }
    bool substitute() const { return m_substitute; }
    void setSubstitute(bool v) { m_substitute = v; }
    double averagePerformance() const { return m_averagePerformance; }
    void setAveragePerformance(double v) { m_averagePerformance = v; }
    const QString& serie() const { return m_serie; }
    void setSerie(QString v) { m_serie = std::move(v); }
    const QString& group() const { return m_group; }
    void setGroup(QString v) { m_group = std::move(v); }
    bool requestPending() const { return m_requestPending; }
    void setRequestPending(bool v) { m_requestPending = v; }
    // A new member with every field of this one.
    TeamPlayerPtr copy() const { return std::make_shared<TeamPlayer>(*this); }

private:
    std::optional<qint64> m_playerID;
    QString m_pseudo;
    bool m_avatar = false;
    std::optional<QString> m_countryCode;
    bool m_connected = false;
    bool m_captain = false;
    bool m_substitute = false;
    double m_averagePerformance = 0;
    QString m_serie;
    QString m_group;
    bool m_requestPending = false;
};

} // namespace qv
