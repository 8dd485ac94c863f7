#pragma once

#include "records/PlayerInfo.h"
#include "records/TeamChampionshipData.h"
#include "server/ContextInfo.h"

#include <functional>

namespace qv {

class AvatarCache;
class EventManager;
class SessionAccess;
class SessionChat;
class ConventionManager;
class SessionShell;
class StoredAccounts;

// What the hooks of the lower layers need of the session object. The session implements it, so
// the wiring never depends on the session's class.
class WiredSession {
public:
    virtual ~WiredSession() = default;

    virtual bool isReconnecting() const = 0;
    virtual ContextInfoPtr contextInfo() const = 0;
    virtual PlayerInfoPtr player() const = 0;
    virtual TeamChampionshipDataPtr teamData() const = 0;
    // Each may be null while there is none.
    virtual SessionShell* shell() const = 0;
    virtual StoredAccounts* accounts() const = 0;
    virtual SessionChat* chat() const = 0;
    virtual EventManager* eventManager() const = 0;
    virtual AvatarCache* avatarCache() const = 0;
    virtual ConventionManager& conventions() const = 0;
    virtual SessionAccess& access() = 0;

    // `done` runs once the summary has loaded or failed.
    virtual void getTeamSummary(std::function<void()> done) = 0;
    virtual void markTournamentBadgesDirty() = 0;
    virtual void updateTournamentBadgesIfNeeded() = 0;
    virtual void endSession() = 0;
};

} // namespace qv
