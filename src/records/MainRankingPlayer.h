#pragma once

#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

class MainRankingPlayer;
using MainRankingPlayerPtr = std::shared_ptr<MainRankingPlayer>;

// One row of a main ranking.
class MainRankingPlayer {
public:
    MainRankingPlayer() = default;

    // A missing, null or mistyped key keeps its default.
    static MainRankingPlayerPtr fromDictionary(const QJsonObject& dictionary);

    qint64 playerID() const { return m_playerID; }
    void setPlayerID(qint64 v) { m_playerID = v; }
    qint64 rank() const { return m_rank; }
    void setRank(qint64 v) { m_rank = v; }
    const std::optional<QString>& playerPseudo() const { return m_playerPseudo; }
    void setPlayerPseudo(const std::optional<QString>& v) { m_playerPseudo = v; }
    // For a row of the country ranking: the country ranked.
    const std::optional<QString>& countryCode() const { return m_countryCode; }
    void setCountryCode(const std::optional<QString>& v) { m_countryCode = v; }
    const std::optional<QString>& serie() const { return m_serie; }
    void setSerie(const std::optional<QString>& v) { m_serie = v; }
    bool avatarPresent() const { return m_avatarPresent; }
    void setAvatarPresent(bool v) { m_avatarPresent = v; }
    bool connected() const { return m_connected; }
    void setConnected(bool v) { m_connected = v; }
    // The row's score in its ranking; absent, not 0, when the answer has none.
    const std::optional<double>& value() const { return m_value; }
    void setValue(const std::optional<double>& v) { m_value = v; }
    // For a row of the country ranking: how many players of that country are ranked.
    qint64 nbPlayer() const { return m_nbPlayer; }
    void setNbPlayer(qint64 v) { m_nbPlayer = v; }

private:
    qint64 m_playerID = -1;
    qint64 m_rank = -1;
    std::optional<QString> m_playerPseudo;
    std::optional<QString> m_countryCode;
    std::optional<QString> m_serie;
    bool m_avatarPresent = false;
    bool m_connected = false;
    std::optional<double> m_value;
    qint64 m_nbPlayer = -1;
};

} // namespace qv
