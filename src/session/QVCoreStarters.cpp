#include "session/CoreSessionAccess.h"
#include "session/GameStarters.h"
#include "session/QVCore.h"
#include "session/QVMessageManager.h"
#include "session/SessionCaches.h"
#include "session/SessionWiring.h"

namespace qv {

SessionAccess& QVCore::access() {
    if (!m_access)
        m_access = std::make_shared<CoreSessionAccess>(*this);
    return *m_access;
}

void QVCore::attachMessageManager(QVMessageManager* manager) {
    m_wiring->attachMessageManager(manager);
}

GameStarters& QVCore::starters() {
    if (!m_starters)
        m_starters = std::make_shared<GameStarters>(access(), ArchivesCache(m_archives));
    return *m_starters;
}

void QVCore::getTimeZoneTournaments(
    std::function<void(const std::optional<QList<QList<TournamentPtr>>>&, const ErrorPtr&)> completion) {
    starters().getTimeZoneTournaments(TimezoneTournaments(m_timezone, m_timezoneSettings),
                                      std::move(completion));
}

} // namespace qv
