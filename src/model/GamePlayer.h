#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace qv {

class GamePlayer;
using GamePlayerPtr = std::shared_ptr<GamePlayer>;

// A player seated at a table. Type 0 is a human; robots and empty seats have other types.
class GamePlayer {
public:
    GamePlayer() = default;

    const std::optional<QString>& pseudo() const { return m_pseudo; }
    void setPseudo(const std::optional<QString>& pseudo) { m_pseudo = pseudo; }
    qint64 playerStatus() const { return m_playerStatus; }
    void setPlayerStatus(qint64 status) { m_playerStatus = status; }
    qint64 type() const { return m_type; }
    void setType(qint64 type) { m_type = type; }
    qint64 playerID() const { return m_playerID; }
    void setPlayerID(qint64 playerID) { m_playerID = playerID; }
    bool avatar() const { return m_avatar; }
    void setAvatar(bool avatar) { m_avatar = avatar; }
    bool connected() const { return m_connected; }
    void setConnected(bool connected) { m_connected = connected; }
    const std::optional<QString>& lang() const { return m_lang; }
    void setLang(const std::optional<QString>& lang) { m_lang = lang; }
    const std::optional<QString>& countryCode() const { return m_countryCode; }
    void setCountryCode(const std::optional<QString>& countryCode) { m_countryCode = countryCode; }

private:
    std::optional<QString> m_pseudo;
    qint64 m_playerStatus = -1;
    qint64 m_type = -1;
    qint64 m_playerID = -1;
    bool m_avatar = false;
    bool m_connected = false;
    std::optional<QString> m_lang;
    std::optional<QString> m_countryCode;
};

} // namespace qv
