/*
 * Computes the square, the column spacing and a centre for each call, filling rows from left to
 * right and then downwards.
 */
#include "game/AuctionOverviewLayout.h"

#include <algorithm>

namespace qv {

AuctionOverviewLayout AuctionOverviewLayout::make(const QSizeF& board, double tableWidth, float s,
                                                  const QList<QVBidPtr>& calls) {
    AuctionOverviewLayout l;
    const float j = float(tableWidth) - 50;
    const float k = (float(board.width()) - j) / 2;
    const float o = (float(board.height()) - j) / 2;
    l.square = QRectF(k, o, j, j);
    // Each column is one bid with a gap on both sides: j 400 and s 40 give gap 30 and step 100.
    const float gap = (j - 4 * s) / 8;
    l.step = 2 * gap + s;
    l.x0 = k + gap + s / 2;
    l.lettersY = o + j - 18;
    l.rowStep = calls.size() < 29 ? 32 : 26;
    const int first = calls.isEmpty() || !calls.first() ? 0 : columnOf(calls.first()->player() & 3);
    float x = l.x0 + float(first) * l.step;
    // Small calls would reach up into the letters: the first row then starts clear below them.
    float y = std::min(o + j - 1.25f * s, l.lettersY - kLetterClearance - s / 2);
    for (qsizetype i = 0; i < calls.size(); ++i) {
        l.bids.append(QPointF(x, y));
        // One step past the fourth column lies outside the square, so the next call starts a lower
        // row at South.
        if (x + l.step > k + j) {
            y -= l.rowStep;
            x = l.x0;
        } else {
            x += l.step;
        }
    }
    return l;
}

} // namespace qv
