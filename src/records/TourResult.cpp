/*
 * Reads one player's rank and points from JSON; the player stays null when its value is not an
 * object, while the numbers fall back to 0.
 */
#include "records/TourResult.h"

#include "records/JsonRead.h"

namespace qv {

TourResultPtr TourResult::fromDictionary(const QJsonObject& dictionary) {
    auto r = std::make_shared<TourResult>();
    const QJsonValue player = dictionary.value("player");
    if (player.isObject())
        r->m_player = TeamPlayer::fromDictionary(player.toObject());
    r->m_rank = json::integer(dictionary.value("rank")).value_or(0);
    r->m_points = json::integer(dictionary.value("points")).value_or(0);
    return r;
}

} // namespace qv
