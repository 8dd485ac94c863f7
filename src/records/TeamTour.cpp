/*
 * Builds a tour from JSON, including its member results and, when sent, its tournament.
 */
#include "records/TeamTour.h"

#include "records/JsonRead.h"
#include "records/TeamReading.h"

namespace qv {

TeamTourPtr TeamTour::fromDictionary(const QJsonObject& dictionary) {
    auto r = std::make_shared<TeamTour>();
    r->m_tourID = json::integer(dictionary.value(QLatin1String("tourID"))).value_or(0);
    // A 0 in dateStart or dateEnd counts as a date, not as absent.
    r->m_startDate = TeamReading::date(dictionary.value(QLatin1String("dateStart")), false);
    r->m_endDate = TeamReading::date(dictionary.value(QLatin1String("dateEnd")), false);
    r->m_results = TeamReading::list<TourResult>(dictionary.value(QLatin1String("results")))
                       .value_or(QList<TourResultPtr>());
    // A missing key gives an undefined value, which fails isObject() just as null does, so the
    // pointer stays null.
    if (const QJsonValue o = dictionary.value(QLatin1String("tournament")); o.isObject())
        r->m_tournament = Tournament::tournamentWithDictionary(o.toObject());
    return r;
}

} // namespace qv
