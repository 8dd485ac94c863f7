/*
 * Decides who may give up at a shared table and books the cost of leaving a tournament. seatRule
 * gives a verdict that refusalKey turns into a message key. applyTournamentWithdrawal changes the
 * objects it is handed in a fixed order: the category's own summary, then the player's deal count
 * with the help of dealsLeftOut, and finally the tournament, which it finishes.
 */
#include "game/ForfeitRules.h"

#include "records/PlayerStats.h"
#include "session/SessionSummaries.h"

#include <algorithm>

namespace qv {

ForfeitRules::Seat ForfeitRules::seatRule(bool hasContract, qint64 declarer, qint64 userSeat,
                                          qint64 partnerSeat, bool userLeadsTable) {
    // Once there is a contract the declaring side answers to its declarer. Defenders, and everyone
    // before a contract, fall through to the table leader rule.
    if (hasContract) {
        if (declarer == userSeat)
            return Seat::Allowed;
        if (declarer == partnerSeat)
            return Seat::DeclarerOnly;
    }
    return userLeadsTable ? Seat::Allowed : Seat::AdminOnly;
}

QString ForfeitRules::refusalKey(Seat seat) {
    switch (seat) {
    case Seat::DeclarerOnly:
        return QStringLiteral("ActionIsForDeclarerOnly");
    case Seat::AdminOnly:
        return QStringLiteral("ActionIsForAdminOnly");
    case Seat::Allowed:
        break;
    }
    return {};
}

qint64 ForfeitRules::dealsLeftOut(qint64 category, qint64 dealCount, qint64 position) {
    // Position 0 or less means the deal is not listed. The check against dealCount keeps the
    // result from going negative; 8 deals at position 3 leave 5.
    if (category == 22 || position < 1 || dealCount < position)
        return 0;
    return dealCount - position;
}

bool ForfeitRules::applyTournamentWithdrawal(const Withdrawal& w, qint64* nbPlayedDeals) {
    Tournament* t = w.tournament;
    // Without a tournament nothing is booked and nbPlayedDeals keeps the caller's value.
    if (!t)
        return false;
    const qint64 category = t->categoryID();
    t->setCurrentDealIndex(-1);
    bool wantsFinishedDeal = false;
    // Counts one more without passing the total: 4 of 5 becomes 5, and 5 of 5 stays 5.
    const auto capped = [](quint64 played, quint64 total) { return std::min(played + 1, total); };
    switch (category) {
    case 9:
        if (w.author) {
            w.author->setNbTournamentPlayed(
                std::min(w.author->nbTournamentTotal(), w.author->nbTournamentPlayed() + 1));
            w.author->setTournament({});
        }
        t->setPlayed(true);
        break;
    case 5:
        // Only the list of all duels holds the duel just given up for sure.
        if (w.summaries && w.summaries->duels())
            w.summaries->duels()->setDirty(true);
        break;
    case 8:
        if (w.summaries && w.summaries->series()) {
            // The edit is made on a copy, so it has to be handed back with setSeries or the new
            // count would be lost.
            auto series = *w.summaries->series();
            series.setNbTournamentPlayed(series.nbTournamentPlayed() + 1);
            w.summaries->setSeries(series);
        }
        break;
    case 10:
    case 29:
        if (w.summaries) {
            // Both categories keep the same kind of record, so one branch serves them; the pointer
            // may be null.
            const ChallengeSerieDataPtr data =
                category == 10 ? w.summaries->elites() : w.summaries->easyTournaments();
            if (data) {
                data->setNbTournamentPlayed(capped(data->nbTournamentPlayed(), data->nbTotalTournament()));
                data->setDirty(true);
            }
        }
        break;
    default:
        // Lessons, category 22, land here as well: they want finishedDeal but skip the deal count
        // below.
        wantsFinishedDeal = true;
        break;
    }
    if (category != 22 && w.stats) {
        const qint64 left = dealsLeftOut(category, t->dealCount(), t->indexOfDeal(w.dealID));
        // Deals given up count as played, so the total rises by those after the current one. The
        // current deal is not included.
        w.stats->setNbDealPlayed(w.stats->nbDealPlayed() + left);
        if (nbPlayedDeals)
            *nbPlayedDeals = w.stats->nbDealPlayed();
        w.stats->setHasPlayedAtLeastOneDeal(true);
    }
    t->finishTournament();
    return wantsFinishedDeal;
}

} // namespace qv
