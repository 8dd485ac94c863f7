/*
 * Reads a team from JSON, orders its members and answers questions about them. The factory sorts
 * as its last step, so the players are in order once it returns. The lookups scan the list from
 * the front and return the first match, or null when there is none.
 */
#include "records/Team.h"

#include "records/JsonRead.h"
#include "records/TeamReading.h"

#include <algorithm>

namespace qv {

TeamPtr Team::fromDictionary(const QJsonObject& dictionary) {
    auto r = std::make_shared<Team>();
    r->m_ID = json::string(dictionary.value(QLatin1String("ID"))).value_or(QString());
    r->m_name = json::string(dictionary.value(QLatin1String("name"))).value_or(QString());
    r->m_teamDescription = json::string(dictionary.value(QLatin1String("description"))).value_or(QString());
    r->m_countryCode = json::string(dictionary.value(QLatin1String("countryCode"))).value_or(QString());
    r->m_players = TeamReading::list<TeamPlayer>(dictionary.value(QLatin1String("players")))
                       .value_or(QList<TeamPlayerPtr>());
    r->m_division = json::string(dictionary.value(QLatin1String("division"))).value_or(QString());
    r->m_divisionNbTeam = json::integer(dictionary.value(QLatin1String("divisionNbTeam"))).value_or(0);
    r->m_rank = json::integer(dictionary.value(QLatin1String("rank"))).value_or(0);
    r->m_nbFriends = json::integer(dictionary.value(QLatin1String("nbFriends"))).value_or(0);
    // Kept optional, unlike the other texts, so no history differs from an empty one.
    r->m_history = json::string(dictionary.value(QLatin1String("divisionHistory")));
    r->m_trend = json::integer(dictionary.value(QLatin1String("trend"))).value_or(0);
    r->m_trendDivision = json::string(dictionary.value(QLatin1String("trendDivision"))).value_or(QString());
    r->m_points = json::integer(dictionary.value(QLatin1String("points"))).value_or(0);
    // Must come after the players are read. setPlayers does not sort, so a list replaced later
    // keeps its given order until sortPlayers is called.
    r->sortPlayers();
    return r;
}

void Team::sortPlayers() {
    // The sort is stable, so members equal in both criteria keep their previous order. Starters
    // with averages 55 and 60 and a substitute with 70 end up as 60, 55, 70.
    std::stable_sort(m_players.begin(), m_players.end(), [](const TeamPlayerPtr& a, const TeamPlayerPtr& b) {
        if (a->substitute() != b->substitute())
            return !a->substitute();
        return a->averagePerformance() > b->averagePerformance();
    });
}

TeamPlayerPtr Team::player(qint64 playerID) const {
    for (const TeamPlayerPtr& p : m_players)
        if (p->playerID() == playerID)
            return p;
    return nullptr;
}

TeamPlayerPtr Team::captain() const {
    for (const TeamPlayerPtr& p : m_players)
        if (p->captain())
            return p;
    return nullptr;
}

bool Team::playerIsCaptain(const std::optional<qint64>& signedInPlayerID) const {
    // An absent ID leaves before the comparison below, because two empty optionals would compare
    // equal.
    if (!signedInPlayerID)
        return false;
    // Looks at each member flagged as captain, not just the first one that captain() would return.
    for (const TeamPlayerPtr& p : m_players)
        if (p->captain() && p->playerID() == signedInPlayerID)
            return true;
    return false;
}

bool Team::playerIsMember(const std::optional<qint64>& signedInPlayerID) const {
    return signedInPlayerID && hasPlayer(*signedInPlayerID);
}

bool Team::playerIsSubstitute(const std::optional<qint64>& signedInPlayerID) const {
    // Someone outside the team gives a null pointer here and so false, the same answer as for a
    // starter.
    const TeamPlayerPtr p = signedInPlayerID ? player(*signedInPlayerID) : nullptr;
    return p && p->substitute();
}

} // namespace qv
