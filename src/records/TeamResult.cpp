/*
 * Fills one ranking line from JSON, key by key, with no key depending on another.
 */
#include "records/TeamResult.h"

#include "records/JsonRead.h"
#include "records/TeamReading.h"

namespace qv {

TeamResultPtr TeamResult::fromDictionary(const QJsonObject& dictionary) {
    auto r = std::make_shared<TeamResult>();
    r->m_teamID = json::string(dictionary.value(QLatin1String("teamID")));
    r->m_name = json::string(dictionary.value(QLatin1String("name")));
    r->m_countryCode = json::string(dictionary.value(QLatin1String("countryCode")));
    // A missing rank becomes 0, the same as a rank sent as 0, so callers cannot tell the two
    // apart; points and trend behave alike.
    r->m_rank = json::integer(dictionary.value(QLatin1String("rank"))).value_or(0);
    r->m_points = json::integer(dictionary.value(QLatin1String("points"))).value_or(0);
    r->m_trend = json::integer(dictionary.value(QLatin1String("trend"))).value_or(0);
    return r;
}

} // namespace qv
