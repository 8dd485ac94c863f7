/*
 * Compares each tournament's dates with the given time and remembers the edges already reported,
 * so repeated calls on one object stay quiet until reset().
 */
#include "federations/FederationTournamentCheck.h"

namespace qv {

bool FederationTournamentCheck::needsReload(const QList<Tournament>& tournaments, const QDateTime& now) {
    bool reload = false;
    // Tournament and edge form the key, so a start and an end count separately.
    const auto edge = [this, &reload](const QString& key) {
        if (m_handled.contains(key))
            return;
        m_handled.insert(key);
        reload = true;
    };
    for (const Tournament& t : tournaments) {
        // The loop runs to the end, so one reload covers all edges due now.
        const bool known = t.status && *t.status >= 1 && *t.status <= 4;
        if (t.dateStart.isValid() && t.dateStart <= now && !known)
            edge(t.tourID + QStringLiteral("/start"));
        if (t.dateEnd.isValid() && t.dateEnd <= now)
            edge(t.tourID + QStringLiteral("/end"));
    }
    return reload;
}

} // namespace qv
