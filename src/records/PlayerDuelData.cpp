/*
 * Reads one opponent entry through JsonReader and returns it by value; numbers and flags fall back
 * to 0 or false.
 */
#include "records/PlayerDuelData.h"

#include "platform/JsonReader.h"

namespace qv {

PlayerDuelData PlayerDuelData::fromDictionary(const QJsonObject& dictionary) {
    const JsonReader r(dictionary);
    PlayerDuelData d;
    d.m_playerID = r.int64("playerID").value_or(0);
    // No fallback here: an absent text stays std::nullopt, distinct from an empty one.
    d.m_pseudo = r.text("pseudo");
    d.m_hasAvatar = r.boolean("avatar").value_or(false);
    d.m_connected = r.boolean("connected").value_or(false);
    d.m_countryCode = r.text("countryCode");
    d.m_nbDuelWin = r.uint64("nbDuelWin").value_or(0);
    d.m_nbDuelDraw = r.uint64("nbDuelDraw").value_or(0);
    d.m_nbDuelLost = r.uint64("nbDuelLost").value_or(0);
    return d;
}

} // namespace qv
