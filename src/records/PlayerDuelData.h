/*
 * A copyable value that describes one opponent and the win, draw and loss counts against them. It
 * is normally filled by fromDictionary, and a default-constructed one holds the same values as one
 * read from an empty dictionary.
 */
#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace qv {

// One opponent in a player's list of duels, with that player's record against them.
class PlayerDuelData {
public:
    PlayerDuelData() = default;

    // Returns a record even when keys are missing; a playerID of 0 then means that none was read.
    static PlayerDuelData fromDictionary(const QJsonObject& dictionary);

    qint64 playerID() const { return m_playerID; }
    void setPlayerID(qint64 v) { m_playerID = v; }
    // May be absent, so check it before dereferencing; the same holds for countryCode.
    const std::optional<QString>& pseudo() const { return m_pseudo; }
    void setPseudo(std::optional<QString> v) { m_pseudo = std::move(v); }
    bool hasAvatar() const { return m_hasAvatar; }
    void setHasAvatar(bool v) { m_hasAvatar = v; }
    bool connected() const { return m_connected; }
    void setConnected(bool v) { m_connected = v; }
    const std::optional<QString>& countryCode() const { return m_countryCode; }
    void setCountryCode(std::optional<QString> v) { m_countryCode = std::move(v); }
    quint64 nbDuelWin() const { return m_nbDuelWin; }
    void setNbDuelWin(quint64 v) { m_nbDuelWin = v; }
    quint64 nbDuelDraw() const { return m_nbDuelDraw; }
    void setNbDuelDraw(quint64 v) { m_nbDuelDraw = v; }
    quint64 nbDuelLost() const { return m_nbDuelLost; }
    void setNbDuelLost(quint64 v) { m_nbDuelLost = v; }

private:
    qint64 m_playerID = 0;
    std::optional<QString> m_pseudo;
    bool m_hasAvatar = false;
    bool m_connected = false;
    std::optional<QString> m_countryCode;
    // Unsigned, so convert before subtracting one count from another.
    quint64 m_nbDuelWin = 0;
    quint64 m_nbDuelDraw = 0;
    quint64 m_nbDuelLost = 0;
};

} // namespace qv
