/*
 * Turns the JSON object of a team player into a shared TeamPlayer, reading each key on its own so
 * that one bad value leaves the others intact. Keys read into optionals keep the difference
 * between absent and present, while the rest fall back to false, 0 or empty text.
 */
#include "records/TeamPlayer.h"

#include "records/JsonRead.h"
#include "records/TeamReading.h"

namespace qv {

TeamPlayerPtr TeamPlayer::fromDictionary(const QJsonObject& dictionary) {
    auto r = std::make_shared<TeamPlayer>();
    r->m_playerID = json::integer(dictionary.value(QLatin1String("playerID")));
    r->m_pseudo = json::string(dictionary.value(QLatin1String("pseudo"))).value_or(QString());
    // The flag reader takes true or 1 as true; a number such as 2 gives no value, so value_or
    // turns it into false.
    r->m_avatar = TeamReading::flag(dictionary.value(QLatin1String("avatar"))).value_or(false);
    r->m_countryCode = json::string(dictionary.value(QLatin1String("countryCode")));
    r->m_connected = TeamReading::flag(dictionary.value(QLatin1String("connected"))).value_or(false);
    r->m_captain = TeamReading::flag(dictionary.value(QLatin1String("captain"))).value_or(false);
    r->m_substitute = TeamReading::flag(dictionary.value(QLatin1String("substitute"))).value_or(false);
    r->m_averagePerformance = json::number(dictionary.value(QLatin1String("averagePerformance"))).value_or(0);
    r->m_serie = json::string(dictionary.value(QLatin1String("serie"))).value_or(QString());
    r->m_group = json::string(dictionary.value(QLatin1String("group"))).value_or(QString());
    r->m_requestPending =
        TeamReading::flag(dictionary.value(QLatin1String("requestPending"))).value_or(false);
    return r;
}

} // namespace qv
