/*
 * Reads the summary of private tournaments, handing each list entry to the reader of a single run.
 * The counters are read apart from the list, so a list that is turned down leaves them intact.
 */
#include "records/PrivateTournamentsData.h"

#include "records/JsonRead.h"

#include <QJsonArray>

#include <algorithm>

namespace qv {

PrivateTournamentsDataPtr PrivateTournamentsData::fromDictionary(const QJsonObject& d) {
    auto s = std::make_shared<PrivateTournamentsData>();
    if (const QJsonValue list = d.value("tournaments"); list.isArray()) {
        const QJsonArray items = list.toArray();
        // One entry that is not an object drops the whole list: [{}, 3] gives no tournaments, not
        // one. An empty array passes the test and adds nothing.
        const bool allObjects =
            std::all_of(items.begin(), items.end(), [](const QJsonValue& e) { return e.isObject(); });
        if (allObjects)
            for (const QJsonValue& e : items)
                s->m_tournaments.append(PrivateTournament::fromDictionary(e.toObject()));
    }
    s->m_nbPlayerTournaments = json::integer(d.value("nbPlayerTournaments")).value_or(0);
    s->m_nbTotalTournaments = json::integer(d.value("nbTotalTournaments")).value_or(0);
    s->m_tournamentCreationAllowed = json::boolean(d.value("tournamentCreationAllowed")).value_or(false);
    s->m_tournamentsTotalSize = json::integer(d.value("tournamentsTotalSize")).value_or(0);
    // The member is unsigned, and -1 cast to quint64 would become 18446744073709551615, so a
    // negative count keeps the default 0.
    if (const auto unread = json::integer(d.value("nbTotalUnreadMessages")); unread && *unread >= 0)
        s->m_nbTotalUnreadMessages = quint64(*unread);
    s->m_nbTournamentPerPlayer = json::integer(d.value("nbTournamentPerPlayer")).value_or(0);
    return s;
}

} // namespace qv
