/*
 * Builds the team championship summary from one JSON answer, passing nested objects to the readers
 * of team, period and tour and reading the plain values here. Each key is read on its own, so a
 * value of the wrong type costs only its own field.
 */
#include "records/TeamChampionshipData.h"

#include "records/JsonRead.h"
#include "records/TeamReading.h"

namespace qv {

TeamChampionshipDataPtr TeamChampionshipData::fromDictionary(const QJsonObject& dictionary) {
    auto r = std::make_shared<TeamChampionshipData>();
    // isObject is tested first because toObject turns any other value into an empty object, which
    // would create a blank team instead of leaving the pointer null.
    if (const QJsonValue o = dictionary.value(QLatin1String("team")); o.isObject())
        r->m_team = Team::fromDictionary(o.toObject());
    r->m_nbRequests = json::integer(dictionary.value(QLatin1String("nbRequests"))).value_or(0);
    r->m_nbMessages = json::integer(dictionary.value(QLatin1String("nbMessages"))).value_or(0);
    r->m_chatroomID = json::string(dictionary.value(QLatin1String("chatroomID"))).value_or(QString());
    // Period and tour follow the same rule, each independent of the other.
    if (const QJsonValue o = dictionary.value(QLatin1String("period")); o.isObject())
        r->m_period = TeamPeriod::fromDictionary(o.toObject());
    if (const QJsonValue o = dictionary.value(QLatin1String("tour")); o.isObject())
        r->m_tour = TeamTour::fromDictionary(o.toObject());
    r->m_dateNextTour = TeamReading::date(dictionary.value(QLatin1String("dateNextTour")), true);
    r->m_dateNextPeriod = TeamReading::date(dictionary.value(QLatin1String("dateNextPeriod")), true);
    // Any number counts here, non-zero as started.
    if (const QJsonValue v = dictionary.value(QLatin1String("championshipStarted"));
        v.isBool() || v.isDouble())
        r->m_championshipStarted = v.isBool() ? v.toBool() : v.toDouble() != 0;
    r->m_nbTourPerPeriod = json::integer(dictionary.value(QLatin1String("nbTourPerPeriod"))).value_or(0);
    // When the reader yields no list, an empty one is stored, so callers can iterate without a
    // check.
    r->m_listAvailablePeriodID =
        json::stringList(dictionary.value(QLatin1String("listAvailablePeriodID"))).value_or(QStringList());
    r->m_nbMaxPlayersPerTeam =
        json::integer(dictionary.value(QLatin1String("nbMaxPlayersPerTeam"))).value_or(0);
    r->m_nbLeadPlayersPerTeam =
        json::integer(dictionary.value(QLatin1String("nbLeadPlayersPerTeam"))).value_or(0);
    r->m_nbTeams = json::integer(dictionary.value(QLatin1String("nbTeams"))).value_or(0);
    return r;
}

} // namespace qv
