#pragma once

#include "model/QVBid.h"
#include "model/Table.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <array>

namespace qv {

// Where the table, the bidding box, the played bids, their flags and the played cards go, as pure
// functions of the sizes involved. Everything is y-up (origin at the lower left), angles in
// degrees counter-clockwise; TableSpace turns them into scene coordinates. Screen positions are
// 0 top, 1 right, 2 bottom, 3 left, -1 for a seat not at the table.
class TableGeometry {
public:
    // A centre and the rotation that faces its seat (0 where the position sets none).
    struct Placement {
        QPointF center;
        float angle = 0.0f;
    };

    // What the played-bid rows are laid along.
    struct BidRowFrame {
        QRectF tableCenter;       // the table centre's frame on the felt
        float shadowOffset = 0;   // inset of the table centre's drawn border
        float bidSize = 0;        // getBidSize
        float playedBidScale = 1; // always 1 at the table
    };

    static constexpr float kBridgeTableCenterDelta = 30.0f;

    static qreal sideBarWidth(qreal viewWidth);
    static qreal scaleFactor(const QSizeF& felt, bool isBidsPhase);
    static QRectF tableRect(const QSizeF& felt, bool isBidsPhase, bool isViewer);
    static QRectF frameForReplayLabel(const QSizeF& felt);

    // Side of a bidding-box bid for a table centre of that height.
    static float bidSize(qreal tableRectHeight);
    // How far a seat's row of calls reaches out from the table centre's edge, with the room a hand
    // keeps beyond it: the hands and the centre are placed by this one measure.
    static float callRowDepth(float bidSize);
    // The height the user's fan of cards reaches above the felt's bottom edge (y up): the middle
    // card stands upright at the top of the arc, its neighbours' turned corners a little higher.
    static qreal fanTop(double scale, const QSizeF& cardSize = {212, 330});
    // The height of the cards of the line at the top of the felt, at their full size.
    static qreal topLineHeight(double scale, const QSizeF& cardSize = {212, 330});
    // The table centre of the auction gets no smaller than this on a low felt.
    static constexpr qreal kLeastBiddingSide = 240;
    // The fan's measures at a scale: the card's size, the arc's radius and its centre's height.
    struct Fan {
        double w = 0, h = 0, radius = 0, y0 = 0;
    };
    static Fan fan(double scale, const QSizeF& cardSize);
    // How much a seat's row of played bids is compressed for its number of bids.
    static float playedBidsOffset(qint64 numBids);
    // The seats whose played bids must move: all with forceAll, else those whose offset changes
    // (the new offsets are stored) and the given seat (-1 for none).
    static std::array<bool, 4> seatsToReposition(std::array<float, 4>& offsets,
                                                 const std::array<qint64, 4>& bidCounts, qint32 seat,
                                                 bool forceAll);

    // Seconds of the flight and re-laying of played bids: 0.375 at speed 0, 0.125 at speed 1.
    static double playedBidsAnimationDuration(double animationSpeed);

    // Centre of a bidding-box bid in the table centre; only the rectangle's size counts.
    static QPointF positionForBid(const QVBid& bid, const QSizeF& centerRect, float bidSize);
    // The size of a bidding-box tile: the levels' rows are closer than a bid's size, so a level's
    // tile fits its row with a small gap and takes its column's width in the proportions of the
    // low pictures it shows; pass, double and redouble have a bid's size (the pass three columns).
    static QSizeF boxBidSize(const QVBid& bid, const QSizeF& centerRect, float bidSize);
    // Width over height of the low call pictures a level's tile shows.
    static constexpr double kBoxTileAspect = 36.0 / 22.0;

    // Played bids use the seats' positions without the North-South inversion; played cards use it.
    static qint32 playedBidPosition(const Table& table, qint64 seat, qint64 playerID);
    static qint32 playedCardPosition(const Table& table, qint64 seat, qint64 playerID, bool invertDead);
    // Whether a played bid moves one slot on for the STOP flag of its seat: the bid repeats that
    // seat's last played bid and the seat shows a STOP flag.
    static bool stopShiftsBid(const QVBid& bid, const QVBid* lastBidOfSeat, bool seatHasStop);

    // The played bid at auction index `index` of a seat at `position` whose row offset is
    // `offset`; `stopShift` moves it one slot on.
    static Placement positionForPlayedBid(const BidRowFrame& frame, qint32 position, qint64 index,
                                          float offset, bool stopShift);
    // A STOP flag takes the slot its bid would have had.
    static Placement positionForStop(const BidRowFrame& frame, qint32 position, qint64 index, float offset);
    // An alert flag sits one slot beyond its bid.
    static Placement positionForAlert(const BidRowFrame& frame, qint32 position, qint64 index, float offset,
                                      bool stopShift);
    // A card of the trick at `delta` from the centre's middle, towards its seat.
    static Placement positionForPlayedCard(const QRectF& tableCenter, qint32 position,
                                           qreal delta = kBridgeTableCenterDelta);

    // The band along each edge of the table centre that its players' name plates, the contract and,
    // along the bottom, the trick counts take: the trick keeps out of it.
    static constexpr qreal kCentreBand = 46;
    // The share of its own size (the cards and their distance from the middle) at which the trick
    // keeps clear of that band, 1 when it fits as it is.
    static double trickFit(const QSizeF& tableCenter, double cardScale, const QSizeF& cardSize = {212, 330});
};

} // namespace qv
