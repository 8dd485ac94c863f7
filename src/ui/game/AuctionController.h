#pragma once

#include "game/TableGeometry.h"
#include "model/Contract.h"
#include "model/QVBid.h"

#include <QPointer>

#include <array>

namespace qv {

class BidItemX;
class GameViewControllerX;
class StopItemX;
struct TableState;

// The auction at the table: the bidding box, the selected call, the played calls and their flags, the alert
// request and the contract panel.
class AuctionController {
public:
    AuctionController(GameViewControllerX& screen, TableState& state);

    void playBid(const QVBid& box);
    void contractSet(const Contract& contract);
    void endBids(const Contract& contract);
    void removeAuctionViews();
    float getBidSize() const;
    TableGeometry::BidRowFrame bidRowFrame() const;
    void createBiddingBox();
    void updateBids();
    void updateBidsForPlayer(qint64 seat);
    void bidTouched(BidItemX* view);
    void selectBid(BidItemX* view);
    void unSelectBid(BidItemX* view);
    BidItemX* lastBidFromPlayer(qint64 seat) const;
    TableGeometry::Placement playedBidPlacement(qint64 index, bool flag) const;
    void updatePlayedBidsPositions();
    void updateStopsAndAlerts();
    StopItemX* addFlag(const QVBid& bid, qint64 index, bool alert);
    void removeFlags(qint64 seat);
    void stopTouched(StopItemX* flag);
    void bidPlayed(const QVBidPtr& bid);
    BidItemX* selectedBid() const;

    bool m_bidHasBeenPlayedForThisTurn = false;
    bool m_flatBids = true;
    QList<BidItemX*> m_bids;
    QList<BidItemX*> m_playedBidsView;
    QPointer<BidItemX> m_selectedBid;
    std::array<StopItemX*, 4> m_stopViews{};
    std::array<StopItemX*, 4> m_alertViews{};

private:
    GameViewControllerX& m_screen;
    TableState& m_state;
};

} // namespace qv
