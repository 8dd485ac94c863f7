#pragma once

#include <QJsonObject>

#include <memory>

namespace qv {

class PlayerStats;
using PlayerStatsPtr = std::shared_ptr<PlayerStats>;

// The signed-in player's play statistics; the game table updates them as deals end.
class PlayerStats {
public:
    PlayerStats() = default;

    static PlayerStatsPtr fromDictionary(const QJsonObject& dictionary);

    qint64 nbDealPlayed() const { return m_nbDealPlayed; }
    void setNbDealPlayed(qint64 v) { m_nbDealPlayed = v; }
    bool hasPlayedAtLeastOneDeal() const { return m_hasPlayedAtLeastOneDeal; }
    void setHasPlayedAtLeastOneDeal(bool v) { m_hasPlayedAtLeastOneDeal = v; }

private:
    qint64 m_nbDealPlayed = 0;
    bool m_hasPlayedAtLeastOneDeal = false;
};

} // namespace qv
