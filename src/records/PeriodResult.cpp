/*
 * Turns one JSON object into a PeriodResult, reading each key on its own so that one bad value
 * does not affect the others.
 */
#include "records/PeriodResult.h"

#include "records/JsonRead.h"
#include "records/TeamReading.h"

namespace qv {

PeriodResultPtr PeriodResult::fromDictionary(const QJsonObject& dictionary) {
    auto r = std::make_shared<PeriodResult>();
    // Without a JSON object here the player stays null.
    if (const QJsonValue o = dictionary.value(QLatin1String("player")); o.isObject())
        r->m_player = TeamPlayer::fromDictionary(o.toObject());
    r->m_result = json::number(dictionary.value(QLatin1String("result"))).value_or(0);
    r->m_rank = json::integer(dictionary.value(QLatin1String("rank"))).value_or(0);
    r->m_count = json::integer(dictionary.value(QLatin1String("count"))).value_or(0);
    r->m_points = json::integer(dictionary.value(QLatin1String("points"))).value_or(0);
    // The key ends in "Tours", while the field and its accessors say "Tour".
    r->m_nbPlayedTour = json::integer(dictionary.value(QLatin1String("nbPlayedTours"))).value_or(0);
    return r;
}

} // namespace qv
