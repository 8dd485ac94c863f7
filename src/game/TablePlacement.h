#pragma once

#include "game/TableGeometry.h"
#include "game/TableState.h"

#include <QRectF>
#include <QSizeF>

namespace qv {

class QVBid;

// Where the things of one table go on its felt: the table's frame, a played card's place and the
// frames of the played calls and their flags. Made from the felt's size and the table's state,
// so the table and its viewer place things alike.
class TablePlacement {
public:
    // felt: the felt's visible size, invalid without a felt; sceneHeight: the height of its scene.
    TablePlacement(const QSizeF& felt, qreal sceneHeight, const TableState& state);

    double scaleFactor() const;
    QRectF tableRect() const;
    float bidSize() const;
    // The cards of the trick, smaller on a small table so that the trick keeps clear of the
    // centre's name plates and trick counts.
    double playedCardScale() const;
    // The share of the trick's full size it takes on this table (TableGeometry::trickFit).
    double trickFit() const;
    TableGeometry::BidRowFrame bidRowFrame() const;
    QPointF toBoard(const QPointF& tablePoint) const;
    QRectF toBoard(const QRectF& tableRectangle) const;

    // The place of a card played by its seat, in table coordinates.
    TableGeometry::Placement playedCard(qint64 seat) const;
    // The place of the auction's call at index, or of its STOP flag; the flag takes the call's slot,
    // so the flagged call and the seat's later calls each move on by one.
    TableGeometry::Placement playedBid(qint64 index, bool flag, qint64 stopIndexOfSeat) const;
    // The place of an alert flag of the call at index, beside a STOP flag when the seat has one.
    TableGeometry::Placement alert(qint64 index, bool seatHasStop) const;

private:
    qint32 bidPosition(const QVBid& bid) const;
    float bidOffset(const QVBid& bid) const;

    QSizeF m_felt;
    qreal m_sceneHeight = 0;
    const TableState& m_state;
};

} // namespace qv
