/*
 * Reads a country's code and player count from JSON; a count that cannot be read becomes 0, while
 * the code stays absent.
 */
#include "records/ListCountry.h"

#include "records/StrictJson.h"

namespace qv {

ListCountryPtr ListCountry::fromDictionary(const QJsonObject& dictionary) {
    auto c = std::make_shared<ListCountry>(Private());
    c->m_countryCode = StrictJson::text(dictionary.value(QLatin1String("countryCode")));
    c->m_nbPlayers = StrictJson::integer(dictionary.value(QLatin1String("nbPlayers"))).value_or(0);
    return c;
}

} // namespace qv
