#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

class PlayerRequest;
using PlayerRequestPtr = std::shared_ptr<PlayerRequest>;

// A request as the player sees it: a team's invitation, or the player's own request to join.
class PlayerRequest {
public:
    // Never fails: a missing, null or mistyped key keeps its default.
    static PlayerRequestPtr fromDictionary(const QJsonObject& dictionary);

    const std::optional<QString>& ID() const { return m_ID; }
    void setID(std::optional<QString> v) { m_ID = std::move(v); }
    // "PLAYER" when a player asked to join.
    const std::optional<QString>& author() const { return m_author; }
    void setAuthor(std::optional<QString> v) { m_author = std::move(v); }
    const std::optional<QDateTime>& date() const { return m_date; }
    void setDate(std::optional<QDateTime> v) { m_date = std::move(v); }
    const std::optional<QString>& teamID() const { return m_teamID; }
    void setTeamID(std::optional<QString> v) { m_teamID = std::move(v); }
    const std::optional<QString>& name() const { return m_name; }
    void setName(std::optional<QString> v) { m_name = std::move(v); }
    const std::optional<QString>& countryCode() const { return m_countryCode; }
    void setCountryCode(std::optional<QString> v) { m_countryCode = std::move(v); }
    qint64 nbPlayers() const { return m_nbPlayers; }
    void setNbPlayers(qint64 v) { m_nbPlayers = v; }
    const std::optional<QString>& captainPseudo() const { return m_captainPseudo; }
    void setCaptainPseudo(std::optional<QString> v) { m_captainPseudo = std::move(v); }
    bool isFromPlayer() const { return m_author == QStringLiteral("PLAYER"); }

private:
    std::optional<QString> m_ID;
    std::optional<QString> m_author;
    std::optional<QDateTime> m_date;
    std::optional<QString> m_teamID;
    std::optional<QString> m_name;
    std::optional<QString> m_countryCode;
    qint64 m_nbPlayers = 0;
    std::optional<QString> m_captainPseudo;
};

} // namespace qv
