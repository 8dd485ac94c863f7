#pragma once

#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

class GamePlayer;
using GamePlayerPtr = std::shared_ptr<GamePlayer>;

// A player seated at a table. Type 0 is a human; robots and empty seats have other types.
// Two players are the same only when they are the same object.
class GamePlayer {
public:
    // The coded defaults: status, type and id -1.
    GamePlayer() = default;
    GamePlayer(std::optional<QString> pseudo, qint64 playerID)
        : m_pseudo(std::move(pseudo))
        , m_playerID(playerID) {}

    static GamePlayerPtr initWithPseudo(const std::optional<QString>& pseudo, qint64 playerID) {
        return std::make_shared<GamePlayer>(pseudo, playerID);
    }
    // The dictionary form: a missing, null or wrongly typed value gives the default, and type and id
    // default to 0 (so a player without "type" counts as human). Never fails.
    static GamePlayerPtr fromDictionary(const QJsonObject& dictionary);
    // The coded form, as carried inside larger records: missing or null keys give the coded
    // defaults; a value of another JSON type fails (null, and the reason in error).
    static GamePlayerPtr decode(const QJsonObject& json, QString* error = nullptr);
    // Pseudo, language and country only when present; the five others always.
    QJsonObject encode() const;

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
