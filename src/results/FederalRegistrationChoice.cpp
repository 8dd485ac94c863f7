/*
 * Goes through the tournaments in list order and returns at the first that qualifies, so the
 * caller's order decides between several candidates.
 */
#include "results/FederalRegistrationChoice.h"

namespace qv {

FederalRegistrationChoice::Choice
FederalRegistrationChoice::choose(const QList<FederalTournamentPtr>& tournaments,
                                  const std::optional<QString>& shownTournamentID, const QDateTime& now,
                                  double serverTimeOffset) {
    const QDateTime serverNow = serverTimeOffset != 0 ? now.addMSecs(qint64(serverTimeOffset * 1000.0)) : now;
    for (const FederalTournamentPtr& t : tournaments) {
        // Testing tourID first matters: two unset ids would compare equal and wrongly skip the
        // tournament.
        if (!t || (t->tourID() && t->tourID() == shownTournamentID))
            continue;
        const qint64 status = t->status();
        if (status == 0 || status == 3 || status == 4)
            continue;
        if (t->isPlayerRegistered())
            return {Action::backToFederation, t};
        if (!t->dateEnd().isValid())
            continue;
        const qint64 remaining = serverNow.secsTo(t->dateEnd());
        // Strictly more is needed: for 10 deals 1201 seconds pass, 1200 do not.
        if (remaining > t->nbDeals() * kSecondsPerDeal)
            return {Action::registerFor, t};
    }
    return {};
}

} // namespace qv
