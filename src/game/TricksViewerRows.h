#pragma once

#include "model/Card.h"
#include "model/Deal.h"
#include "model/Table.h"

#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include <array>

namespace qv {

// The rows of the trick list of a finished deal: one per trick begun, then the claim.
class TricksViewerRows {
public:
    struct Slot {
        CardPtr card; // none: the slot shows nothing
        bool lead = false;
        bool winner = false;
        int tag = -1;
    };
    // Indexed by screen position: 0 top, 1 right, 2 bottom, 3 left.
    using Row = std::array<Slot, 4>;

    // ceil(n * 0.25) in single precision, as the list has always counted.
    static qint64 numRows(qint64 playedCards);
    static qint64 rowCount(qint64 numRows, bool claimed) { return numRows + (claimed ? 1 : 0); }
    static Row row(const Deal& deal, const Table& table, qint64 playerID, bool invertNS, qint64 row);
    // "Tricks claimed by <side>", with the count after a colon when the deal knows it.
    static QString claimText(qint64 claimer, qint64 claimedTricks = -1);
    // The row to bring into view; -1 for nothing.
    static qint64 scrollRow(qint64 index, qint64 rowCount);

    // Lead arrows of 20 x 20 beside the slots, in the cell's y-up space (a rectangle's top() is its
    // lower edge there): origins by position.
    static std::array<QPointF, 4> arrowOrigins(const QSizeF& cell, const std::array<QRectF, 4>& slots);
    // The arrow's triangle in its own y-up space; empty for a position outside 0..3.
    static QPolygonF triangle(qint64 position, const QSizeF& size);
};

} // namespace qv
