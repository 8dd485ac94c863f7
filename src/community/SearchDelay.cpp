/*
 * Keeps at most one due time for the automatic search; a text change replaces it, and the first
 * takeIfDue after it consumes it.
 */
#include "community/SearchDelay.h"

#include "community/PlayerSearchRules.h"
#include "platform/Clock.h"

namespace qv {

void SearchDelay::changed(const QString& text) {
    m_due.reset();
    if (PlayerSearchRules::searchable(text))
        m_due = Clock::now().addMSecs(PlayerSearchRules::kDelayMs);
}

bool SearchDelay::takeIfDue() {
    if (!m_due || Clock::now() < *m_due)
        return false;
    m_due.reset();
    return true;
}

} // namespace qv
