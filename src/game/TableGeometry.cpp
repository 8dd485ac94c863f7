/*
 * Turns the felt's size into a scale and a table centre, then lays out the bidding box, the calls,
 * their flags and the trick from that rectangle. tableRect combines the scale with the fan, top
 * line and call row measures to fit the auction's centre between the user's cards and North's. The
 * played-bid functions take a BidRowFrame and a row offset from playedBidsOffset, and both flags
 * reuse the bid's own placement. No state is kept: the row offsets belong to the caller, and
 * seatsToReposition updates them in place.
 */
#include "game/TableGeometry.h"

#include <algorithm>
#include <cmath>

namespace qv {

qreal TableGeometry::sideBarWidth(qreal viewWidth) {
    // The branches meet at 1250, where 8/25 of the width is exactly 400, so the bar does not jump.
    return viewWidth >= 1250 ? 400.0 : viewWidth * 8.0 / 25.0;
}

qreal TableGeometry::scaleFactor(const QSizeF& felt, bool isBidsPhase) {
    // The shorter side decides. Up to 900 the scale is linear, 0.75 at 544 and 1 at 900, with no
    // lower clamp; the result is then rounded to a tenth, so 722 gives 0.875 and returns 0.9.
    const qreal m = std::min(felt.width(), felt.height());
    qreal f = 0;
    if (m <= 900)
        f = 0.75 + 0.25 * (m - 544) / 356;
    else if (isBidsPhase)
        f = std::min(1.15, 1 + (m - 900) / 250);
    else
        f = std::min(1.2, 1 + (m - 900) / 800);
    // Rounded in single precision, which turns the bidding cap 1.15 into 1.2.
    return qreal(std::floor(float(f * 10 + 0.5))) / 10;
}

QRectF TableGeometry::tableRect(const QSizeF& felt, bool isBidsPhase, bool isViewer) {
    const qreal w = felt.width();
    const qreal h = felt.height();
    if (isViewer) {
        const float side = float(330 * std::min<qreal>(1, scaleFactor(felt, isBidsPhase)));
        const qreal half = std::round(side / 2);
        return QRectF(w / 2 - half, h / 2 - half, std::round(side), std::round(side));
    }
    if (isBidsPhase) {
        const qreal scale = scaleFactor(felt, true);
        const qreal north = topLineHeight(scale);
        // The first try follows the height within 300..460; a narrow felt can push it lower, since
        // w - 120 caps it last.
        qreal s = std::min({460.0, w - 120, std::max(300.0, std::min(460.0, h - 420))});
        for (;;) {
            // The user's calls lie below the centre: on a low felt the centre moves up so that
            // they clear the fan under them. Above it North's calls and its line of cards stay on
            // the felt: the centre moves down for them, then it gets smaller until North's cards
            // keep at least half their height.
            const qreal row = std::ceil(callRowDepth(bidSize(s)));
            const qreal clear = std::ceil(fanTop(scale) + callRowDepth(bidSize(s)));
            // The lower bound clear is applied last, so the user's fan wins over North's line. On
            // a 1000 x 700 felt the scale is 0.9, north 148, s 300, row 44 and clear 232; the
            // minimum of 635, 270 and 208 is 208, so y becomes 232.
            const qreal y = std::max(std::min({h - 65, 0.6 * h - s / 2, h - s - row - north}), clear);
            // In that example 232 + 300 + 44 + 74 = 650 fits in 700 and the first try is returned.
            // Otherwise s shrinks by 2 until North's half line fits or the least side is reached,
            // which also guarantees that the loop ends.
            if (s <= kLeastBiddingSide || y + s + row + std::ceil(north / 2) <= h)
                return QRectF(w / 2 - s / 2, y, s, s);
            s -= 2;
        }
    }
    const qreal s = 290 * scaleFactor(felt, false);
    return QRectF(w / 2 - s / 2, h / 2 - s / 2, s, s);
}

QRectF TableGeometry::frameForReplayLabel(const QSizeF& felt) {
    return QRectF(2, 0.1 * felt.height(), 100, 100);
}

float TableGeometry::bidSize(qreal tableRectHeight) {
    // The cap of 60 is reached at a height of 426; 300 gives 37.5, rounded to 38.
    return std::min(60.0f, std::round(float((tableRectHeight - 90) / 5.6)));
}

qreal TableGeometry::topLineHeight(double scale, const QSizeF& cardSize) {
    // The width is rounded first and the height derived from it, as in fan, so both follow the
    // same card proportions.
    const double w = std::roundf(float(0.5f * float(scale)) * float(cardSize.width()));
    return std::roundf(float(cardSize.height() * w / cardSize.width()));
}

float TableGeometry::callRowDepth(float bidSize) {
    // The call's outer edge is 4 beyond its side; 2 more keep a card from touching it.
    return bidSize + 6;
}

TableGeometry::Fan TableGeometry::fan(double scale, const QSizeF& cardSize) {
    // Single precision as the layouts were tuned with.
    const double q = double(0.75f * float(scale));
    Fan f;
    f.w = std::roundf(float(q * cardSize.width()));
    f.h = std::roundf(float(cardSize.height() * f.w / cardSize.width()));
    f.radius = std::roundf(float(cardSize.width() * q * 0.75));
    // The arc's centre lies below the felt's bottom edge, hence the minus. At scale 1 a 212 x 330
    // card gives w 159, h 248, radius 119 and y0 -50, and fanTop returns 209.
    f.y0 = -double(std::roundf(float(50 * scale)));
    return f;
}

qreal TableGeometry::fanTop(double scale, const QSizeF& cardSize) {
    const Fan f = fan(scale, cardSize);
    // The steepest step between neighbours is 17 degrees: a card next to the top one is turned by
    // at most 8.5, which lifts its corner by under a tenth of its width.
    return std::ceil(f.y0 + f.radius + f.h / 2 + 0.1 * f.w);
}

float TableGeometry::playedBidsOffset(qint64 numBids) {
    if (numBids < 8)
        return 0.0f;
    // Starts at 3.5 for 8 bids, is 15.75 for 16 and approaches 28 without reaching it.
    return (8.0f / float(numBids)) * (float(numBids - 7) * 3.5f);
}

std::array<bool, 4> TableGeometry::seatsToReposition(std::array<float, 4>& offsets,
                                                     const std::array<qint64, 4>& bidCounts, qint32 seat,
                                                     bool forceAll) {
    std::array<bool, 4> marked{};
    for (int k = 0; k < 4; ++k) {
        // A forced pass leaves the stored offsets as they were.
        if (forceAll) {
            marked[k] = true;
            continue;
        }
        const float offset = playedBidsOffset(bidCounts[k]);
        // The exact float comparison holds because equal counts produce the same value; the old
        // offset must be compared before it is overwritten below.
        marked[k] = offset != offsets[k] || k == seat;
        offsets[k] = offset;
    }
    return marked;
}

double TableGeometry::playedBidsAnimationDuration(double animationSpeed) {
    return (1 - animationSpeed - 0.5) * 0.25 + 0.25;
}

QPointF TableGeometry::positionForBid(const QVBid& bid, const QSizeF& centerRect, float d) {
    const float w = float(centerRect.width());
    const float h = float(centerRect.height());
    // e is the step between level rows, what remains of the height after 90 and two bid sizes,
    // split in six. For a 300 x 300 centre and d = 38, e is about 22.3, g 226.5 and left 55.
    const float e = (h - 90 - 2 * d) / 6;
    const float g = ((6 * e + 2 * d + 3) + h) / 2 - d + 8;
    const float left = (w - 5 * d) / 2;
    if (bid.color() >= 0 && bid.color() <= 4 && bid.value() >= 0 && bid.value() <= 6) {
        // Strain 4 takes the leftmost column and strain 0 the rightmost. As y points up, value 0
        // is the top row: with the numbers above its centre is at y 245.5, and value 6 is at
        // 111.5.
        const float column = float(4 - bid.color());
        return QPointF(left + column * d + d / 2, g - float(bid.value()) * e + d / 2);
    }
    // The special calls share one row under the seventh level. The pass is centred at 1.5 columns
    // because it spans three; double and redouble take the fourth and fifth.
    const float y0 = std::trunc(g - 6 * e - d - 3);
    if (bid.color() == QVBid::kSpecialColor) {
        switch (bid.value()) {
        case QVBid::kPass:
            return QPointF(left + 1.5f * d, y0 + d / 2);
        case QVBid::kDouble:
            return QPointF(left + 3.5f * d, y0 + d / 2);
        case QVBid::kRedouble:
            return QPointF(left + 4.5f * d, y0 + d / 2);
        default:
            break;
        }
    }
    return QPointF(0, 0);
}

qint32 TableGeometry::playedBidPosition(const Table& table, qint64 seat, qint64 playerID) {
    return table.positionForPlayer(seat, playerID, false);
}

qint32 TableGeometry::playedCardPosition(const Table& table, qint64 seat, qint64 playerID, bool invertDead) {
    return table.positionForPlayer(seat, playerID, invertDead);
}

bool TableGeometry::stopShiftsBid(const QVBid& bid, const QVBid* lastBidOfSeat, bool seatHasStop) {
    return seatHasStop && lastBidOfSeat && lastBidOfSeat->compareWith(bid) == 0;
}

QSizeF TableGeometry::boxBidSize(const QVBid& bid, const QSizeF& centerRect, float bidSize) {
    // The calls under the seventh level have a whole bid's size of room.
    if (bid.color() == QVBid::kSpecialColor)
        return bid.isPass() ? QSizeF(3 * bidSize, bidSize) : QSizeF(bidSize, bidSize);
    const float rowStep = (float(centerRect.height()) - 90 - 2 * bidSize) / 6;
    // Rounding the step down and taking 2 off leaves a gap between rows: a step of 22.3 gives
    // height 20 and width 33. The lower bound of 1 keeps a tile's size positive on a very low
    // centre.
    const float height = std::max(1.0f, std::min(bidSize, std::floor(rowStep) - 2));
    const float width = std::max(height, std::min(bidSize - 2, std::round(height * float(kBoxTileAspect))));
    return {width, height};
}

TableGeometry::Placement TableGeometry::positionForPlayedBid(const BidRowFrame& frame, qint32 position,
                                                             qint64 index, float offset, bool stopShift) {
    const QRectF& r = frame.tableCenter;
    const float a = frame.shadowOffset;
    const float s = frame.bidSize * frame.playedBidScale;
    const float u = s / 2;
    // Integer division: the four calls of one round share a slot number, so index 5 is slot 1.
    // Each slot advances by s less 2.5 times the offset, 29.25 instead of 38 for an offset of 3.5.
    const float t = float(index / 4) * (s - 2.5f * offset);
    // The STOP shift is a full bid size, not the compressed step. Rows run rightwards at top and
    // bottom, down at the right and up at the left, so t and v are subtracted only for position 1.
    const float v = stopShift ? s : 0.0f;
    switch (position) {
    case 0:
        return {QPointF(r.x() + a + u - 5 + t + v, r.y() + r.height() - a + u + 4), 0.0f};
    case 1:
        return {QPointF(r.x() + r.width() - a + u + 4, r.y() + r.height() - a - u - 1 - t - v), -90.0f};
    case 2:
        return {QPointF(r.x() + a + u - 5 + t + v, r.y() + a - u - 4), 0.0f};
    case 3:
        return {QPointF(r.x() + a - u - 4, r.y() + a + u + 1 + t + v), 90.0f};
    default:
        return {};
    }
}

TableGeometry::Placement TableGeometry::positionForStop(const BidRowFrame& frame, qint32 position,
                                                        qint64 index, float offset) {
    // No shift here: the flag stays in the slot that stopShift makes the bid leave.
    return positionForPlayedBid(frame, position, index, offset, false);
}

TableGeometry::Placement TableGeometry::positionForAlert(const BidRowFrame& frame, qint32 position,
                                                         qint64 index, float offset, bool stopShift) {
    Placement p = positionForPlayedBid(frame, position, index, offset, stopShift);
    const float s = frame.bidSize * frame.playedBidScale;
    // The extra slot must follow the row's own direction, so the signs match those of t in
    // positionForPlayedBid.
    switch (position) {
    case 0:
    case 2:
        p.center.rx() += s;
        break;
    case 1:
        p.center.ry() -= s;
        break;
    case 3:
        p.center.ry() += s;
        break;
    default:
        break;
    }
    return p;
}

TableGeometry::Placement TableGeometry::positionForPlayedCard(const QRectF& tableCenter, qint32 position,
                                                              qreal delta) {
    const QPointF c = tableCenter.center();
    const qreal cx = std::round(float(c.x()));
    const qreal cy = std::round(float(c.y()));
    switch (position) {
    case 0:
        return {QPointF(cx, cy + delta), 0.0f};
    case 1:
        return {QPointF(cx + delta, cy), -90.0f};
    case 2:
        return {QPointF(cx, cy - delta), 0.0f};
    case 3:
        return {QPointF(cx - delta, cy), 90.0f};
    default:
        return {};
    }
}

double TableGeometry::trickFit(const QSizeF& tableCenter, double cardScale, const QSizeF& cardSize) {
    // Each card reaches from the middle its distance and half its long side: the upright ones up and
    // down, the turned ones sideways.
    const double reach = kBridgeTableCenterDelta + cardSize.height() * cardScale / 2;
    const double room = std::min(tableCenter.width(), tableCenter.height()) / 2 - kCentreBand;
    // A centre side under 92 makes room negative and is clamped to 0. For a 300 x 300 centre and
    // card scale 0.75, reach is 153.75 and room 104, giving about 0.68.
    return reach <= 0 ? 1.0 : std::clamp(room / reach, 0.0, 1.0);
}

} // namespace qv
