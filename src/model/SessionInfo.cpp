/*
 * Forwards session questions to replaceable callbacks kept in one process-wide set. Each accessor
 * tests its callback first, because calling an empty std::function throws, and otherwise answers
 * as if nobody were signed in.
 */
#include "model/SessionInfo.h"

#include "model/ConventionManager.h"

namespace qv {

namespace {
SessionInfo::Hooks& hooks() {
    static SessionInfo::Hooks s_hooks;
    return s_hooks;
}
} // namespace

// Replaces all three hooks together; any left empty falls back to its default.
void SessionInfo::install(Hooks newHooks) {
    hooks() = std::move(newHooks);
}

void SessionInfo::reset() {
    hooks() = Hooks();
}

std::optional<qint64> SessionInfo::playerID() {
    return hooks().playerID ? hooks().playerID() : std::nullopt;
}

bool SessionInfo::setNbDealPlayed(qint64 count) {
    return hooks().setNbDealPlayed ? hooks().setNbDealPlayed(count) : false;
}

ConventionManager& SessionInfo::conventions() {
    return hooks().conventions ? hooks().conventions() : ConventionManager::shared();
}

} // namespace qv
