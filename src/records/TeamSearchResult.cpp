/*
 * Reads one page of found teams from JSON, with the page's offset and total size.
 */
#include "records/TeamSearchResult.h"

#include "records/JsonRead.h"
#include "records/TeamReading.h"

namespace qv {

TeamSearchResultPtr TeamSearchResult::fromDictionary(const QJsonObject& dictionary) {
    auto r = std::make_shared<TeamSearchResult>();
    // A missing list, or one with an element that is not an object, ends up as an empty list,
    // unlike TeamRankingResult, which keeps none apart from empty.
    r->m_teams = TeamReading::list<TeamLight>(dictionary.value(QLatin1String("teams")))
                     .value_or(QList<TeamLightPtr>());
    r->m_offset = json::integer(dictionary.value(QLatin1String("offset"))).value_or(0);
    r->m_totalSize = json::integer(dictionary.value(QLatin1String("totalSize"))).value_or(0);
    return r;
}

} // namespace qv
