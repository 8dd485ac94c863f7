#pragma once

#include <QRectF>

namespace qv {

// Where a card face prints its index, rank above suit, in the top-left corner of the base card of
// 212 x 330; the opposite corner holds the same turned half round. The table's hands overlap
// cards until a strip a fifth of the width wide, or a little over a seventh of the height high in
// suit columns, is all that shows of most of them: the rank stays inside both strips and the suit
// inside the first, so that every overlapped card still reads.
class CardIndex {
public:
    CardIndex() = delete;

    static constexpr qreal kBaseWidth = 212;
    static constexpr qreal kBaseHeight = 330;

    struct Boxes {
        QRectF rank; // the letters' body; a Q's tail may hang below it
        QRectF suit;
    };

    // largeSymbols: the cards with large symbols, whose index is a little larger.
    static Boxes boxes(bool largeSymbols);
};

} // namespace qv
