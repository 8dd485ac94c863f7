/*
 * Decides whether a page of duels must be fetched again, and whether an opponent's counters add up
 * to any finished duel.
 */
#include "duels/DuelPageRules.h"

namespace qv {

bool DuelPageRules::needsReload(const DuelSummaryPtr& page, const DuelSummaryPtr& lastAnswered) {
    if (!page || page->dirty())
        return true;
    return page->offset() != 0 && page != lastAnswered;
}

bool DuelPageRules::hasFinishedDuel(const DuelHistory& history) {
    return history.nbDraw() + history.nbWinPlayer1() + history.nbWinPlayer2() > 0;
}

} // namespace qv
