#pragma once

#include <QString>

#include <utility>

namespace qv {

// Stepping through a finished deal: step 0 is the auction, 1..T the tricks begun, T + 1 the claim
// of a claimed deal. One step runs at a time; the table reports when its animations have ended.
class ViewerSteps {
public:
    enum class Move { None, Claim, Trick, BackToAuction, BackFromClaim, BackToTrick };
    struct Step {
        Move move = Move::None;
        qint32 from = 0;
        qint32 to = 0;
        // Cards of viewerDeal the step lays on the table, inclusive; empty when first > last.
        qint64 firstCard = 0;
        qint64 lastCard = -1;
        // Row the open tricks viewer scrolls to (-1: none).
        qint64 scrollIndex = -1;
    };

    static constexpr double kCardInterval = 0.25;
    static constexpr double kFadeSeconds = 0.25;

    explicit ViewerSteps(qint64 playedCards = 0, bool claimed = false);

    static qint32 tricks(qint64 playedCards);
    static qint32 total(qint64 playedCards, bool claimed);
    static std::pair<qint64, qint64> cardsOfStep(qint32 step, qint64 playedCards);
    // The claim as the table centre says it; claimedTricks -1 means every remaining trick.
    static QString claimMessage(qint64 claimedTricks, qint64 claimer, qint64 remainingTricks);
    static double cardMoveSeconds(double animationSpeed) { return 0.4 * (1.5 - animationSpeed); }

    qint32 step() const { return m_step; }
    qint32 total() const { return m_total; }
    bool enabled() const { return m_running == Move::None; }
    bool backVisible() const { return m_backVisible; }
    bool nextVisible() const { return m_nextVisible; }
    bool isClaimStep() const { return m_claimed && m_step == m_total && m_step > 0; }

    // Begins a step; Move::None while one runs or at the end that way.
    Step next();
    Step previous();
    // The running step's animations have ended: the buttons take their new state.
    void finished();

private:
    Step make(Move move, qint32 to) const;

    qint64 m_playedCards = 0;
    bool m_claimed = false;
    qint32 m_total = 0;
    qint32 m_step = 0;
    Move m_running = Move::None;
    bool m_backVisible = false;
    bool m_nextVisible = true;
};

} // namespace qv
