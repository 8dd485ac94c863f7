/*
 * Works out sizes and places for the lesson table: its scale and square, the bidding box, and the
 * bids and cards lying on it. The functions keep no state, so the caller passes the same felt and
 * bid size to those whose results must fit together. The auction's table follows the felt's
 * height, while in card play its size depends on the scale alone.
 */
#include "lessons/LessonGeometry.h"

#include "game/TableGeometry.h"

#include <algorithm>
#include <cmath>

namespace qv {

// Below 900 the scale falls in a straight line, from 1.0 at 900 to 0.75 at 544, and is then
// rounded to tenths, giving 0.8 there. It has no lower limit.
double LessonGeometry::scaleFactor(double m, bool auction) {
    double s = 0;
    if (m > 900)
        s = auction ? std::min(1.15, (m - 900) / 250 + 1) : std::min(1.2, (m - 900) / 800 + 1);
    else
        s = (m - 544) / 356 * 0.25 + 0.75;
    // Single precision on purpose: the auction's cap 1.15 becomes 1.2.
    return double(std::floor(float(s * 10 + 0.5))) / 10;
}

QRectF LessonGeometry::tableRect(const QSizeF& felt, bool auction, float bidSize, double scaleFactor) {
    const qreal w = felt.width();
    const qreal h = felt.height();
    if (auction) {
        // The felt's width has the last word, even over the minimum of 300. A felt of 1000 by 800
        // with bids of 40 gives min(460, max(300, 420)) = 420.
        const qreal side = std::min(std::min<qreal>(460, w - 2 * bidSize),
                                    std::max<qreal>(300, std::min<qreal>(460, h - 2 * bidSize - 300)));
        return QRectF(std::round(w / 2) - std::round(side / 2), std::round(std::round(h / 2) - side / 2),
                      side, side);
    }
    // A scale above 1 does not enlarge the table beyond 400.
    const qreal side = std::min(1.0, scaleFactor) * 400;
    return QRectF(std::round(w / 2) - std::round(side / 2), std::round(h / 2) - std::round(side / 2), side,
                  side);
}

float LessonGeometry::bidSize(qreal tableRectHeight) {
    return TableGeometry::bidSize(tableRectHeight);
}

// Tries both card play and the auction, so the felt need not change height between them. The
// result is never below the present height.
double LessonGeometry::feltHeightNeeded(const QSizeF& felt, double screenSide, float storedBidSize,
                                        double northRoom, double cardHeight) {
    // Clear of the felt's edges, and of the lift of a highlighted card.
    constexpr double kMargin = 4;
    constexpr double kStep = 8;
    double needed = felt.height();
    for (const bool auction : {false, true}) {
        const double scale = scaleFactor(screenSide, auction);
        const double hand = std::round(cardHeight * scale / 2);
        // Until the felt has stored its bid size, the one it is going to store.
        const float b =
            storedBidSize > 0 ? storedBidSize : bidSize(tableRect(felt, auction, 0, scale).height());
        const auto wanted = [&](double height) {
            const double side = tableRect(QSizeF(felt.width(), height), auction, b, scale).height();
            // The table stands in the felt's middle: the room North keeps is matched under South.
            return side + 2 * (double(bidSize(side)) + hand + kMargin + northRoom);
        };
        // The auction's table grows with the felt: the lowest height that holds it.
        double height = felt.height();
        // Needs a search because the auction's side depends on the height being tried. That side
        // stops at 460, so the need levels off; the count bounds the growth at 1600.
        for (int i = 0; i < 200 && wanted(height) > height; ++i)
            height += kStep;
        needed = std::max(needed, height);
    }
    return needed;
}

QPointF LessonGeometry::positionForBid(const QVBid& bid, const QSizeF& center, float b) {
    const float w = float(center.width());
    const float h = float(center.height());
    // Gap between the seven rows of levels. With h = 410 and b = 40 it is (410 - 90 - 80) / 6 =
    // 40.
    const float f = (h - 90 - 2 * b) / 6;
    const float x0 = (w - 5 * b) / 2;
    const float y0 = (2 * b + 3 + 6 * f + h) / 2 - b;
    if (bid.color() >= 0 && bid.color() <= 4 && bid.value() >= 0 && bid.value() <= 6) {
        // Columns run from strain 4 on the left to 0 on the right, and higher levels stand further
        // up.
        const float column = float(4 - bid.color());
        return QPointF(x0 + column * b + b / 2, y0 - float(bid.value()) * f + b / 2);
    }
    const float ys = std::trunc(y0 - 6 * f - b - 3);
    if (bid.color() == QVBid::kSpecialColor) {
        switch (bid.value()) {
        case QVBid::kPass:
            // Pass is three bids wide, as in boxBidSize, so its middle is 1.5 bids from the left
            // edge.
            return QPointF(x0 + 1.5f * b, ys + b / 2);
        case QVBid::kDouble:
            return QPointF(x0 + 3 * b + b / 2, ys + b / 2);
        case QVBid::kRedouble:
            return QPointF(x0 + 4 * b + b / 2, ys + b / 2);
        default:
            break;
        }
    }
    return QPointF(0, 0);
}

QSizeF LessonGeometry::boxBidSize(const QVBid& bid, const QSizeF& center, float b) {
    if (bid.color() == QVBid::kSpecialColor)
        return bid.isPass() ? QSizeF(3 * b, b) : QSizeF(b, b);
    return TableGeometry::boxBidSize(bid, center, b);
}

float LessonGeometry::playedBidsOffset(qint64 numBids) {
    if (numBids < 8)
        return 0.0f;
    // Starts at 4 for eight bids, reaches 18 for sixteen and stays below 32 however long the
    // auction.
    return float(4 * numBids - 28) * (8.0f / float(numBids));
}

LessonGeometry::Placement LessonGeometry::positionForPlayedBid(const QRectF& center, float shadowOffset,
                                                               float bidSize, qint32 position, qint64 index,
                                                               float offset) {
    const TableGeometry::Placement p = TableGeometry::positionForPlayedBid(
        TableGeometry::BidRowFrame{center, shadowOffset, bidSize, 1.0f}, position, index, offset, false);
    return {p.center, p.angle};
}

LessonGeometry::Placement LessonGeometry::positionForPlayedCard(const QRectF& center, qint32 position) {
    const QPointF c = center.center();
    const qreal cx = std::round(c.x());
    const qreal cy = std::round(c.y());
    const qreal d = qreal(centerDelta(center.width()));
    // Places run anticlockwise from the bottom of the screen, where y grows downwards.
    switch (position) {
    case 0:
        return {QPointF(cx, cy + d), 0.0f};
    case 1:
        return {QPointF(cx + d, cy), -90.0f};
    case 2:
        return {QPointF(cx, cy - d), 0.0f};
    case 3:
        return {QPointF(cx - d, cy), 90.0f};
    default:
        return {};
    }
}

QRectF LessonGeometry::playedCardFrame(const QPointF& target, const QSizeF& cardSize, double cardScale) {
    // Whole pixels keep the edges sharp: 71 by 96 at 0.8 becomes 57 by 77, set 28 left of and 38
    // above the target.
    const qreal w = cardSize.width() * cardScale;
    const qreal h = cardSize.height() * cardScale;
    return QRectF(target.x() - std::round(w / 2), target.y() - std::round(h / 2), std::round(w),
                  std::ceil(h));
}

} // namespace qv
