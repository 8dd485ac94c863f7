/*
 * Turns one player's side of a duel deal into a display state with its texts, says what a click on
 * it does, and works out the row's measures from the available width. The state is settled first
 * and the click is then read from it, so both steps must be given the same deal and player. The
 * layout part is plain arithmetic and shares nothing with the halves.
 */
#include "duels/DuelDealLook.h"

#include "platform/Localization.h"

#include <cmath>

namespace qv {

namespace {

constexpr qint64 kNoScore = -32000;
constexpr qint64 kRobotID = -2;

} // namespace

DuelDealHalf DuelDealHalf::of(const Duel& duel, const DuelDeal& deal, qsizetype index, int player,
                              bool robotAhead) {
    const bool mine = player == 1;
    const auto& contract = mine ? deal.contract1() : deal.contract2();
    const bool played = mine ? deal.playedPlayer1() : deal.playedPlayer2();
    const qint64 score = mine ? deal.scorePlayer1() : deal.scorePlayer2();
    DuelDealHalf half;
    half.scoreText = Localization::format(QStringLiteral("%+zd"), {score});
    // Only a game already played can be forfeited: its contract exists but is invalid, or its
    // score is -32000.
    const bool forfeited = played && contract && (!contract->isValid() || score == kNoScore);
    // The opponent's game stays hidden until the user has played the same deal; a forfeit shows
    // nothing of the deal and reads as one at once.
    if (!mine && index >= duel.numDealPlayedByPlayer1() && !forfeited) {
        half.shown = Case::hidden;
        // With 3 deals played by the user, the robot's half at index 3 reads as played; from index
        // 4 on, its own played flag decides.
        const bool robotsNext = robotAhead && duel.player2() && duel.player2()->playerID() == kRobotID &&
                                index == duel.numDealPlayedByPlayer1();
        half.badgeGreen = played || robotsNext;
        half.badge = L(half.badgeGreen ? QStringLiteral("dealPlayed") : QStringLiteral("unplayed"));
        return half;
    }
    // A missing contract counts as unplayed even when the played flag is set, which also protects
    // the isPass call below.
    if (!contract || !played) {
        half.shown = Case::unplayed;
        half.badge = L(QStringLiteral("unplayed"));
        return half;
    }
    if (forfeited)
        half.shown = Case::forfeit;
    else if (contract->isPass())
        half.shown = Case::passedOut;
    else
        half.shown = Case::played;
    return half;
}

DuelDealHalf::Click DuelDealHalf::clickOutcome(const DuelDealHalf& half, const DuelDeal& deal, int player,
                                               const Duel& duel) {
    // Only a half shown as played can be watched; the other states, forfeit and hidden included,
    // lead back to the duel until it is fully played.
    if (half.seeGameVisible())
        return (player == 1 ? deal.scorePlayer1() : deal.scorePlayer2()) == kNoScore ? Click::nothing
                                                                                     : Click::watch;
    return duel.fullyPlayed() ? Click::nothing : Click::playOn;
}

DuelDetailLayout DuelDetailLayout::forWidth(double detailWidth) {
    DuelDetailLayout layout;
    // A width of 810 or more gives the full 800; a width of 700 gives 690.
    layout.tableWidth = 2 * kMargin + kMaxWidth > detailWidth ? detailWidth - 2 * kMargin : kMaxWidth;
    layout.bigCell = detailWidth >= kWideFrom;
    return layout;
}

DuelDetailLayout::RowConstants DuelDetailLayout::rowConstants(bool bigCell, double tableWidth,
                                                              double centreWidth, double centreLeading,
                                                              double centreTrailing) {
    RowConstants c;
    if (!bigCell) {
        c.topCenterY = -20;
        c.bottomCenterY = 20;
        return c;
    }
    // Half the space left beside the centre view is split in thirds. With a table of 800, a centre
    // of 580 and margins of 10 and 10, h is 100 and the constants are 33 and 67: rounding one down
    // and the other up keeps whole numbers.
    const float h = float((tableWidth - centreWidth - centreLeading - centreTrailing) * 0.5);
    c.topTrailing = std::floor(h / 3);
    c.bottomLeading = std::ceil(h * 2 / 3);
    return c;
}

} // namespace qv
