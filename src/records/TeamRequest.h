/*
 * Holds one request between a player and a team, filled by fromDictionary or by the setters, with
 * no check between fields. Fields in std::optional tell a missing value from an empty one; the two
 * plain flags cannot, as missing and false both read as false. The getters for text, dates and
 * numbers return references into the record, so these must not outlive it, and a later setter
 * changes what they show.
 */
#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

class TeamRequest;
using TeamRequestPtr = std::shared_ptr<TeamRequest>;

// A request as the team sees it: a player's request to join, or the team's invitation.
class TeamRequest {
public:
    // Never fails: a missing, null or mistyped key keeps its default.
    static TeamRequestPtr fromDictionary(const QJsonObject& dictionary);

    const std::optional<QString>& ID() const { return m_ID; }
    void setID(std::optional<QString> v) { m_ID = std::move(v); }
    // "PLAYER" when a player asked to join.
    const std::optional<QString>& author() const { return m_author; }
    void setAuthor(std::optional<QString> v) { m_author = std::move(v); }
    const std::optional<QDateTime>& date() const { return m_date; }
    void setDate(std::optional<QDateTime> v) { m_date = std::move(v); }
    const std::optional<qint64>& playerID() const { return m_playerID; }
    void setPlayerID(std::optional<qint64> v) { m_playerID = std::move(v); }
    const std::optional<QString>& pseudo() const { return m_pseudo; }
    void setPseudo(std::optional<QString> v) { m_pseudo = std::move(v); }
    bool avatar() const { return m_avatar; }
    void setAvatar(bool v) { m_avatar = v; }
    const std::optional<QString>& countryCode() const { return m_countryCode; }
    void setCountryCode(std::optional<QString> v) { m_countryCode = std::move(v); }
    bool connected() const { return m_connected; }
    void setConnected(bool v) { m_connected = v; }
    const std::optional<QString>& teamID() const { return m_teamID; }
    void setTeamID(std::optional<QString> v) { m_teamID = std::move(v); }
    // An unset author compares unequal to any text, so the result is false for a missing author as
    // well as for another spelling, such as "player".
    bool isFromPlayer() const { return m_author == QStringLiteral("PLAYER"); }

private:
    std::optional<QString> m_ID;
    std::optional<QString> m_author;
    std::optional<QDateTime> m_date;
    std::optional<qint64> m_playerID;
    std::optional<QString> m_pseudo;
    bool m_avatar = false;
    std::optional<QString> m_countryCode;
    bool m_connected = false;
    std::optional<QString> m_teamID;
};

} // namespace qv
