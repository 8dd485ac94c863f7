/*
 * Keeps the position in a finished deal as a step number and tells the table what to animate for
 * each move forward or back. A move changes the step at once and blocks further moves until
 * finished() is called, which also settles which buttons show. The step describes the cards to lay
 * and the row to scroll to; the animation itself is left to the caller.
 */
#include "game/ViewerSteps.h"

#include "model/BridgeUtils.h"
#include "platform/Localization.h"

#include <algorithm>

namespace qv {

// The total is worked out from the clamped member, which relies on m_playedCards being declared
// before m_total.
ViewerSteps::ViewerSteps(qint64 playedCards, bool claimed)
    : m_playedCards(std::max<qint64>(0, playedCards))
    , m_claimed(claimed)
    , m_total(total(m_playedCards, claimed)) {}

qint32 ViewerSteps::tricks(qint64 playedCards) {
    return playedCards <= 0 ? 0 : qint32((playedCards + 3) / 4);
}

qint32 ViewerSteps::total(qint64 playedCards, bool claimed) {
    return tricks(playedCards) + (claimed ? 1 : 0);
}

// Cards are counted from 0 and steps from 1. With 50 cards there are 13 tricks, and step 13 gives
// 48 to 49, cut short by the last card; a step outside the tricks gives an empty range.
std::pair<qint64, qint64> ViewerSteps::cardsOfStep(qint32 step, qint64 playedCards) {
    if (step < 1 || step > tricks(playedCards))
        return {0, -1};
    return {4 * qint64(step) - 4, std::min<qint64>(4 * qint64(step) - 1, playedCards - 1)};
}

QString ViewerSteps::claimMessage(qint64 claimedTricks, qint64 claimer, qint64 remainingTricks) {
    if (claimedTricks == -1) {
        const QString side =
            claimer == 0 || claimer == 2 ? L(QStringLiteral("North/South")) : L(QStringLiteral("East/West"));
        return Localization::format(QStringLiteral("%@ %@"), {L(QStringLiteral("trick claimed by")), side});
    }
    return Localization::format(L(QStringLiteral("playerhasclaimedtricks2")),
                                {BridgeUtils::fullStringForPlayer(claimer), claimedTricks, remainingTricks});
}

// Reads m_step as the start, so callers must move m_step only afterwards.
ViewerSteps::Step ViewerSteps::make(Move move, qint32 to) const {
    Step s;
    s.move = move;
    s.from = m_step;
    s.to = to;
    if (move != Move::Claim && move != Move::BackToAuction) {
        const auto [first, last] = cardsOfStep(to, m_playedCards);
        s.firstCard = first;
        s.lastCard = last;
    }
    // Going back to the auction gives -1, which scrolls to nothing.
    s.scrollIndex = move == Move::Claim ? m_total : to - 1;
    return s;
}

ViewerSteps::Step ViewerSteps::next() {
    if (!enabled() || m_step >= m_total)
        return {};
    const qint32 to = m_step + 1;
    const Step s = make(m_claimed && to == m_total ? Move::Claim : Move::Trick, to);
    m_running = s.move;
    m_step = to;
    if (s.move == Move::Claim) {
        m_nextVisible = false;
        // A deal claimed before its first card has no trick step that would have shown it.
        m_backVisible = true;
    }
    return s;
}

ViewerSteps::Step ViewerSteps::previous() {
    if (!enabled() || m_step <= 0)
        return {};
    const qint32 to = m_step - 1;
    Move move = Move::BackToTrick;
    // Tested before the claim, since a deal claimed with no card played goes from its claim
    // straight to the auction.
    if (to == 0)
        move = Move::BackToAuction;
    else if (isClaimStep())
        move = Move::BackFromClaim;
    const Step s = make(move, to);
    m_running = move;
    m_step = to;
    return s;
}

void ViewerSteps::finished() {
    switch (m_running) {
    case Move::None:
    case Move::Claim:
        break;
    case Move::Trick:
        m_backVisible = true;
        // m_step is already the new step here. After 52 cards without a claim, step 13 is the last
        // and the next button goes; with a claim the total is 14 and it stays.
        m_nextVisible = m_step != m_total;
        break;
    case Move::BackToAuction:
        m_backVisible = false;
        m_nextVisible = true;
        break;
    // The back button is left alone: the claim step has already made it visible.
    case Move::BackFromClaim:
        m_nextVisible = true;
        break;
    case Move::BackToTrick:
        m_backVisible = true;
        m_nextVisible = true;
        break;
    }
    m_running = Move::None;
}

} // namespace qv
