#pragma once

#include "model/QVBid.h"

#include <QList>
#include <QPointF>
#include <QRectF>

namespace qv {

// Where the whole auction of a finished deal is drawn over the felt, in the table's y-up space:
// a square of four columns (South, West, North, East from the left) with the calls row by row.
struct AuctionOverviewLayout {
    QRectF square;
    float step = 0;     // between column centres
    float x0 = 0;       // centre of the first column
    float lettersY = 0; // centre of the column letters
    float rowStep = 0;
    QList<QPointF> bids; // centre of each call, in auction order

    // From the letters' centre down to the first row's top: half a bold 20 letter and a gap.
    static constexpr float kLetterClearance = 12;

    // board: the felt's size; tableWidth: the table rectangle's width; s: the bid size.
    static AuctionOverviewLayout make(const QSizeF& board, double tableWidth, float s,
                                      const QList<QVBidPtr>& calls);
    // Column of a seat: South 0, West 1, North 2, East 3.
    static int columnOf(qint64 seat) { return int((seat + 2) % 4); }
};

} // namespace qv
