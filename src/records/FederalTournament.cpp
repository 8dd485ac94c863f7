/*
 * Turns one JSON object into a tournament record, reading each key through a JsonReader. An absent
 * number, flag or date falls back to the default its member already has in the class, so an object
 * without any of these keys gives the same record as the default constructor.
 */
#include "records/FederalTournament.h"

#include "platform/JsonReader.h"

namespace qv {

FederalTournament FederalTournament::fromDictionary(const QJsonObject& dictionary) {
    const JsonReader r(dictionary);
    FederalTournament t;
    t.m_tourID = r.text("tourID");
    t.m_dateStart = r.msDate("dateStart").value_or(QDateTime());
    t.m_dateEnd = r.msDate("dateEnd").value_or(QDateTime());
    t.m_nbPlayersRegistered = r.int64("nbPlayersRegistered").value_or(0);
    t.m_nbFriendsRegistered = r.int64("nbFriendsRegistered").value_or(0);
    t.m_isPlayerRegistered = r.boolean("isPlayerRegistered").value_or(false);
    t.m_status = r.int64("status").value_or(0);
    t.m_listPlayedDeals = r.array("listPlayedDeals");
    t.m_resultType = r.int64("resultType").value_or(0);
    t.m_endowed = r.boolean("endowed").value_or(false);
    t.m_special = r.boolean("special").value_or(false);
    t.m_subName = r.text("subName");
    t.m_infoURL = r.text("infoURL");
    // The fallback is -1, not 0, so that an absent count stays distinct from a tournament with no
    // deals.
    t.m_nbDeals = r.int64("nbDeals").value_or(-1);
    return t;
}

} // namespace qv
