/*
 * Holds one process-wide pointer to the session's hooks and answers through it, with fallbacks
 * while none is installed.
 */
#include "records/SessionHooks.h"

#include "model/ConventionManager.h"
#include "records/PlayerInfo.h"

namespace qv {

namespace {
// Plain pointer without lock or ownership; install overwrites the previous value.
SessionHooks* g_hooks = nullptr;
}

void SessionHooks::install(SessionHooks* hooks) {
    g_hooks = hooks;
}

SessionHooks* SessionHooks::current() {
    return g_hooks;
}

std::shared_ptr<const PlayerInfo> SessionHooks::signedInPlayer() {
    return g_hooks ? g_hooks->playerInfo() : nullptr;
}

ConventionManager& SessionHooks::conventions() const {
    return ConventionManager::shared();
}

ConventionManager& SessionHooks::sessionConventions() {
    return g_hooks ? g_hooks->conventions() : ConventionManager::shared();
}

} // namespace qv
