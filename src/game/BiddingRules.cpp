/*
 * Decides what the bidding box allows, what a click does and how a failed send is handled, from
 * the arguments alone. Levels count from 0 and strains run from clubs 0 to no-trump 4, and both
 * the lock test and the step count rest on that order. The caller keeps each box bid's lock and
 * passes it back in as wasLocked.
 */
#include "game/BiddingRules.h"

namespace qv {

namespace {
bool isSpecial(const QVBid& bid) {
    return bid.color() == QVBid::kSpecialColor;
}

// Not higher than h: a lower level, or the same level with a strain not above.
bool notAbove(const QVBid& bid, const QVBid& h) {
    // The level decides first and the strain breaks a tie. An equal bid counts as not above, so
    // the highest bid itself gets locked.
    return bid.value() < h.value() || (bid.value() == h.value() && bid.color() <= h.color());
}
} // namespace

QList<QVBid> BiddingRules::boxBids() {
    QList<QVBid> box;
    for (qint64 strain = 4; strain >= 0; --strain)
        for (qint64 level = 0; level < 7; ++level)
            box.append(QVBid(level, strain, -1, false));
    for (qint64 special : {QVBid::kPass, QVBid::kDouble, QVBid::kRedouble})
        box.append(QVBid(special, QVBid::kSpecialColor, -1, false));
    return box;
}

BiddingRules::BoxBidState BiddingRules::boxBidState(const QVBid& boxBid, bool wasLocked, const QVBid* higher,
                                                    bool usersTurn, bool doubleEnabled,
                                                    bool redoubleEnabled) {
    BoxBidState state{wasLocked, usersTurn ? 1.0 : kDimmedAlpha};
    // Nothing has been bid that could be doubled, so both doubles lock whoever's turn it is.
    if (!higher) {
        if (boxBid.isX1() || boxBid.isXX())
            state.locked = true;
        return state;
    }
    // Off turn the old lock is kept and just the alpha changes.
    if (!usersTurn)
        return state;
    // Double and redouble are worked out afresh on the user's turn and can unlock again. The
    // contract branch below can set the lock but not clear it.
    if (boxBid.isX1())
        state.locked = !doubleEnabled;
    else if (boxBid.isXX())
        state.locked = !redoubleEnabled;
    else if (!isSpecial(boxBid) && notAbove(boxBid, *higher))
        state.locked = true;
    return state;
}

qint64 BiddingRules::stepsFrom(const QVBid* higher, const QVBid& bid) {
    if (higher)
        return higher->distanceWith(bid);
    // Counts from 1 for an opening 1C: 1NT gives 0 + 4 + 1 = 5 and 2C gives 5 + 0 + 1 = 6, so 2C
    // is the lowest opening that isStop flags.
    return 5 * bid.value() + bid.color() + 1;
}

bool BiddingRules::isStop(const QVBid* higher, const QVBid& bid) {
    if (isSpecial(bid))
        return false;
    return stepsFrom(higher, bid) > 5;
}

BiddingRules::Click BiddingRules::click(const ClickState& s) {
    // The order matters: a viewer gets the meaning even while touches are off, and a locked bid
    // drops the selection before a second click could play it.
    if (s.isViewer)
        return Click::ShowMeaning;
    if (!s.touchesEnabled || s.needTouchToContinue || s.waitingForTrickCollection)
        return Click::Ignore;
    if (s.locked)
        return Click::Unselect;
    // Value 6 is the seven level.
    if (s.isBoxBid && s.isSelected)
        return s.value == 6 ? Click::ConfirmSeven : Click::Play;
    return Click::Select;
}

QPointF BiddingRules::flightOrigin(qint32 position, const QPointF& target, double side) {
    const double half = side / 2;
    switch (position) {
    case 1:
        return {target.x() - half, target.y() + half};
    case 3:
        return {target.x() + half, target.y() - half};
    default:
        // This corner centres the frame on the target: target (100, 100) with side 40 gives (80,
        // 80). Position 1 gives (80, 120) and position 3 gives (120, 80).
        return {target.x() - half, target.y() - half};
    }
}

bool BiddingRules::closesTable(qint64 code) {
    return code == 10142 || code == 10144 || code == 10145 || code == 10156;
}

bool BiddingRules::isExpiry(qint64 code) {
    return code == 10137 || code == 10138 || code == 10217;
}

BiddingRules::Failure BiddingRules::afterSendError(qint64 code) {
    if (closesTable(code))
        return Failure::Close;
    if (isExpiry(code))
        return Failure::Expiry;
    // A code in neither list counts as temporary, so a new fatal code has to be added to one of
    // them.
    return Failure::Retry;
}

} // namespace qv
