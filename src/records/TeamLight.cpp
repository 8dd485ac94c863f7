/*
 * Fills a flat team entry from JSON, key by key, without nested objects or checks between fields.
 */
#include "records/TeamLight.h"

#include "records/JsonRead.h"
#include "records/TeamReading.h"

namespace qv {

TeamLightPtr TeamLight::fromDictionary(const QJsonObject& dictionary) {
    auto r = std::make_shared<TeamLight>();
    // A missing key gives an undefined QJsonValue rather than an error, and value_or then supplies
    // the empty text.
    r->m_ID = json::string(dictionary.value(QLatin1String("ID"))).value_or(QString());
    r->m_name = json::string(dictionary.value(QLatin1String("name"))).value_or(QString());
    r->m_captainPseudo = json::string(dictionary.value(QLatin1String("captainPseudo"))).value_or(QString());
    r->m_teamDescription = json::string(dictionary.value(QLatin1String("description"))).value_or(QString());
    r->m_countryCode = json::string(dictionary.value(QLatin1String("countryCode"))).value_or(QString());
    r->m_division = json::string(dictionary.value(QLatin1String("division"))).value_or(QString());
    // Taken as sent; there is no member list here to compare it with.
    r->m_nbPlayers = json::integer(dictionary.value(QLatin1String("nbPlayers"))).value_or(0);
    r->m_nbFriends = json::integer(dictionary.value(QLatin1String("nbFriends"))).value_or(0);
    return r;
}

} // namespace qv
