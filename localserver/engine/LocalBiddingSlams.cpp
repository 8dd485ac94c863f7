#include "engine/LocalBiddingRules.h"

namespace qv::local::bidding {

// The asker's decision once partner has shown aces.
QVBid afterAces(const LocalHandShape& h, const Auction& a, qint64 trump, qint64 combined) {
    const QVBid& answer = a.calls.at(a.lastActionOf(a.partner()));
    qint64 shown = answer.color();
    if (shown == 0 && h.aces() == 0)
        shown = 4;
    const qint64 missing = 4 - h.aces() - shown;
    qint64 level = missing >= 2 ? 5 : missing == 1 ? 6 : combined >= kGrandPoints ? 7 : 6;
    QVBid call = bid(level, trump);
    if (!LocalBiddingSystem::isLegalNextCall(a.calls, call))
        call = bid(6, trump);
    return LocalBiddingSystem::isLegalNextCall(a.calls, call) ? call : pass();
}

} // namespace qv::local::bidding
