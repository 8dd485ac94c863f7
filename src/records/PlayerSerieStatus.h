#pragma once

#include "records/QVPlayerLight.h"
#include "records/SeriesStatus.h"

#include <memory>

namespace qv {

class PlayerSerieStatus;
using PlayerSerieStatusPtr = std::shared_ptr<PlayerSerieStatus>;

// A player of the session's cache paired with the series status the server gave for that player.
class PlayerSerieStatus {
public:
    PlayerSerieStatus(QVPlayerLightPtr player, SeriesStatusPtr serieStatus)
        : m_player(std::move(player))
        , m_serieStatus(std::move(serieStatus)) {}
    PlayerSerieStatus(const PlayerSerieStatus&) = delete;
    PlayerSerieStatus& operator=(const PlayerSerieStatus&) = delete;

    static PlayerSerieStatusPtr initWithPlayer(QVPlayerLightPtr player, SeriesStatusPtr serieStatus) {
        return std::make_shared<PlayerSerieStatus>(std::move(player), std::move(serieStatus));
    }

    const QVPlayerLightPtr& player() const { return m_player; }
    const SeriesStatusPtr& serieStatus() const { return m_serieStatus; }

private:
    QVPlayerLightPtr m_player;
    SeriesStatusPtr m_serieStatus;
};

} // namespace qv
