#pragma once

#include "model/QVBid.h"

#include <QList>
#include <QPointF>

namespace qv {

// The auction's decisions at the table that depend on nothing but their inputs: which box bids
// the user may click, what a click on a bid does, the STOP flag after a jump, where a played bid
// starts its flight and what a failed send leads to.
class BiddingRules {
public:
    BiddingRules() = delete;

    static constexpr double kDimmedAlpha = 0.25;
    static constexpr int kSelectedBidTag = 1200;

    struct BoxBidState {
        bool locked = false;
        double alpha = 1.0;
    };
    // A bidding-box bid for the seat to bid; higher is the auction's highest contract bid, null
    // before the first. A contract bid once locked stays locked.
    static BoxBidState boxBidState(const QVBid& boxBid, bool wasLocked, const QVBid* higher, bool usersTurn,
                                   bool doubleEnabled, bool redoubleEnabled);

    // Bidding steps from the highest bid so far to bid; from the start without one.
    static qint64 stepsFrom(const QVBid* higher, const QVBid& bid);
    // A jump of more than 5 steps gets a STOP flag; pass, double and redouble never do.
    static bool isStop(const QVBid* higher, const QVBid& bid);

    // bidTag: 600 + 7 x strain + level index (pass 642, double 643, redouble 644).
    static int bidTag(const QVBid& bid) { return int(bid.color() * 7 + bid.value() + 600); }
    // The 38 bids of the bidding box, seat -1: the levels of no-trump, spades, hearts, diamonds
    // and clubs, then pass, double and redouble.
    static QList<QVBid> boxBids();
    static int playedBidTag(qint64 index) { return int(index + 1000); }

    enum class Click {
        Ignore,       // clicks are off, or a trick or a claim waits
        ShowMeaning,  // viewer mode
        Unselect,     // a locked bid: the selection goes
        ConfirmSeven, // second click on a seven-level bid: ask first
        Play,         // second click on a box bid
        Select,       // first click, or a played bid
    };
    struct ClickState {
        bool isViewer = false;
        bool touchesEnabled = false;
        bool needTouchToContinue = false;
        bool waitingForTrickCollection = false;
        bool locked = false;
        bool isBoxBid = false;
        bool isSelected = false;
        qint64 value = 0;
    };
    static Click click(const ClickState& state);

    // Origin (y-up) of a played bid's d x d frame around its target point at a screen position.
    static QPointF flightOrigin(qint32 position, const QPointF& target, double side);

    // What a failed bid, card or claim send leads to.
    enum class Failure {
        Close,  // the game is lost for this table
        Expiry, // the tournament is over: the expiry warning
        Retry,  // one more attempt
    };
    static Failure afterSendError(qint64 code);
    static bool closesTable(qint64 code);
    static bool isExpiry(qint64 code);
};

} // namespace qv
