/*
 * Fills a PlayerRequest from one JSON object, key by key; missing texts stay absent and the player
 * count becomes 0.
 */
#include "records/PlayerRequest.h"

#include "records/JsonRead.h"
#include "records/TeamReading.h"

namespace qv {

PlayerRequestPtr PlayerRequest::fromDictionary(const QJsonObject& dictionary) {
    auto r = std::make_shared<PlayerRequest>();
    r->m_ID = json::string(dictionary.value(QLatin1String("ID")));
    // isFromPlayer() compares this text exactly with "PLAYER", so an absent author counts as not
    // from the player.
    r->m_author = json::string(dictionary.value(QLatin1String("author")));
    r->m_date = TeamReading::date(dictionary.value(QLatin1String("date")), false);
    r->m_teamID = json::string(dictionary.value(QLatin1String("teamID")));
    r->m_name = json::string(dictionary.value(QLatin1String("name")));
    r->m_countryCode = json::string(dictionary.value(QLatin1String("countryCode")));
    r->m_nbPlayers = json::integer(dictionary.value(QLatin1String("nbPlayers"))).value_or(0);
    r->m_captainPseudo = json::string(dictionary.value(QLatin1String("captainPseudo")));
    return r;
}

} // namespace qv
