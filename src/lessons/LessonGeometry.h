#pragma once

#include "model/QVBid.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace qv {

// Where the lesson table puts its centre, bidding box, played bids and trick, as pure functions.
// Everything is y-up (origin at the lower left of the felt), angles in degrees counter-clockwise;
// the lesson player turns them into scene coordinates in one place. Positions are 0 top, 1 right,
// 2 bottom, 3 left; in the lesson a seat is its position.
class LessonGeometry {
public:
    struct Placement {
        QPointF center;
        float angle = 0.0f;
    };

    LessonGeometry() = delete;

    // m: the smaller side of the screen; rounded half up to one decimal in single precision.
    static double scaleFactor(double m, bool auction);
    // The table centre on a felt of that size; bidSize is the stored one.
    static QRectF tableRect(const QSizeF& felt, bool auction, float bidSize, double scaleFactor);
    static float bidSize(qreal tableRectHeight);
    // The felt height that holds the table with the North and South cards (cardHeight unscaled)
    // above and below it, whether or not the auction is on; never less than the felt's own. A
    // shorter felt is drawn scaled down to it. storedBidSize 0: not stored yet. northRoom: what
    // North's cards keep beyond their usual distance from the table.
    static double feltHeightNeeded(const QSizeF& felt, double screenSide, float storedBidSize,
                                   double northRoom, double cardHeight);
    static double playedCardScale(double scaleFactor) { return scaleFactor * 0.5 * 0.9; }
    static qint64 centerDelta(qreal tableWidth) { return qint64(tableWidth / 6); }

    // Centre of a box bid in a table centre of that size.
    static QPointF positionForBid(const QVBid& bid, const QSizeF& center, float bidSize);
    // The box tile in a table centre of that size. A level's tile is no taller than the step of
    // the rows, so that it leaves the row under it whole; the row of pass, double and redouble
    // lies a whole bid lower and keeps b x b, the pass three columns wide.
    static QSizeF boxBidSize(const QVBid& bid, const QSizeF& center, float bidSize);
    // Compression of a seat's rows of played bids.
    static float playedBidsOffset(qint64 numBids);
    static Placement positionForPlayedBid(const QRectF& center, float shadowOffset, float bidSize,
                                          qint32 position, qint64 index, float offset);
    static Placement positionForPlayedCard(const QRectF& center, qint32 position);
    // The frame of a card of the trick centred on target: size rounded, height rounded up.
    static QRectF playedCardFrame(const QPointF& target, const QSizeF& cardSize, double cardScale);

    // Seconds at the player's animation speed (0 slow .. 1 fast).
    static double bidDuration(double speed) { return 0.25 * (1.5 - speed); }
    static double cardDuration(double speed) { return 0.5 * (1.5 - speed); }
};

} // namespace qv
