/*
 * Reads one team request from JSON into a shared record, where text, number and date fields stay
 * unset when unreadable and the two flags become false.
 */
#include "records/TeamRequest.h"

#include "records/JsonRead.h"
#include "records/TeamReading.h"

namespace qv {

TeamRequestPtr TeamRequest::fromDictionary(const QJsonObject& dictionary) {
    auto r = std::make_shared<TeamRequest>();
    r->m_ID = json::string(dictionary.value(QLatin1String("ID")));
    r->m_author = json::string(dictionary.value(QLatin1String("author")));
    // Passing false lets a 0 through as a real date, the start of 1970, instead of leaving the
    // date unset.
    r->m_date = TeamReading::date(dictionary.value(QLatin1String("date")), false);
    r->m_playerID = json::integer(dictionary.value(QLatin1String("playerID")));
    r->m_pseudo = json::string(dictionary.value(QLatin1String("pseudo")));
    r->m_avatar = TeamReading::flag(dictionary.value(QLatin1String("avatar"))).value_or(false);
    r->m_countryCode = json::string(dictionary.value(QLatin1String("countryCode")));
    r->m_connected = TeamReading::flag(dictionary.value(QLatin1String("connected"))).value_or(false);
    r->m_teamID = json::string(dictionary.value(QLatin1String("teamID")));
    return r;
}

} // namespace qv
