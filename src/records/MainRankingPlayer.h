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
    // For a row of the country ranking: the country ranked.
    const std::optional<QString>& countryCode() const { return m_countryCode; }
    void setCountryCode(const std::optional<QString>& v) { m_countryCode = v; }

private:
    qint64 m_playerID = -1;
    std::optional<QString> m_countryCode;
};

} // namespace qv
