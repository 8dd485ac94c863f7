#pragma once

#include "game/TableGeometry.h"
#include "model/Contract.h"
#include "model/Deal.h"
#include "model/QVBid.h"

#include <QObject>
#include <QPointer>

#include <array>

namespace qv {

class BidItemX;
class CardTable;
class StopItemX;
struct TableState;

// The auction at the table: the bidding box, the selected call, the played calls and their flags, the alert
// request and the contract panel.
class AuctionController : public QObject {
    Q_OBJECT
public:
    AuctionController(CardTable& table, TableState& state, QObject* parent = nullptr);

    void playBid(const QVBid& box);
    void contractSet(const Contract& contract);
    void endBids(const Contract& contract);
    // The contract panel, or a choice opened from it, went without an answer while the deal waits
    // at its contract: it goes on as by the panel's main button (play, or the next screen after a
    // passed-out deal). Nothing once the deal has moved on or the panel is up again.
    void contractPanelUnanswered(const DealPtr& deal);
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
    // The selected bid's meaning stays beside it when the table is laid out again.
    void followSelectedBid();
    void updateStopsAndAlerts();
    StopItemX* addFlag(const QVBid& bid, qint64 index, bool alert);
    void removeFlags(qint64 seat);
    void stopTouched(StopItemX* flag);
    void bidPlayed(const QVBidPtr& bid);
    // The calls of the deal made before the table opened on it, at their places.
    void showCallsMade();
    BidItemX* selectedBid() const;
    bool bidHasBeenPlayedForThisTurn() const { return m_bidHasBeenPlayedForThisTurn; }
    // A new turn: the user may call again.
    void newTurn() { m_bidHasBeenPlayedForThisTurn = false; }
    // The bidding box's calls, and the calls played so far.
    const QList<BidItemX*>& bids() const { return m_bids; }
    const QList<BidItemX*>& playedBidsView() const { return m_playedBidsView; }
    void deleteBiddingBox();
    const std::array<StopItemX*, 4>& stopViews() const { return m_stopViews; }
    const std::array<StopItemX*, 4>& alertViews() const { return m_alertViews; }

private:
    BidItemX* addPlayedBidView(const QVBid& bid);

    bool m_bidHasBeenPlayedForThisTurn = false;
    bool m_flatBids = true;
    QList<BidItemX*> m_bids;
    QList<BidItemX*> m_playedBidsView;
    QPointer<BidItemX> m_selectedBid;
    std::array<StopItemX*, 4> m_stopViews{};
    std::array<StopItemX*, 4> m_alertViews{};

    CardTable& m_table;
    TableState& m_state;
};

} // namespace qv
