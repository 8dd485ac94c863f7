/*
 * Reads a player from JSON.
 */
#include "records/QVTVPlayer.h"

#include "records/LiveReading.h"

namespace qv {

QVTVPlayerPtr QVTVPlayer::fromDictionary(const QJsonObject& dictionary) {
    auto player = std::make_shared<QVTVPlayer>();
    // The fallback is the member's own initial value, so the defaults are written only in the
    // header.
    player->m_name = live::text(dictionary, "name").value_or(player->m_name);
    player->m_countryCode = live::text(dictionary, "countryCode").value_or(player->m_countryCode);
    return player;
}

} // namespace qv
