/*
 * Binds one felt size and one table state to the pure functions of TableGeometry, so that callers
 * need not gather their arguments. The table's rectangle is worked out first from the felt and the
 * phase, and the bid size, the trick's scale and the places of cards, calls and flags follow from
 * it. Nothing is cached, so a change in the shared state shows at the next call. Results are y-up
 * until toBoard turns them into scene coordinates.
 */
#include "game/TablePlacement.h"

#include "game/CardPlayRules.h"
#include "game/TableSpace.h"
#include "model/QVBid.h"

#include <cmath>

namespace qv {

// The state is kept by reference and must outlive this object; the felt's size is copied.
TablePlacement::TablePlacement(const QSizeF& felt, qreal sceneHeight, const TableState& state)
    : m_felt(felt)
    , m_sceneHeight(sceneHeight)
    , m_state(state) {}

double TablePlacement::scaleFactor() const {
    return !m_felt.isValid() ? 1.0 : TableGeometry::scaleFactor(m_felt, m_state.isBidsPhase);
}

QRectF TablePlacement::tableRect() const {
    return !m_felt.isValid() ? QRectF()
                             : TableGeometry::tableRect(m_felt, m_state.isBidsPhase, m_state.isViewer);
}

float TablePlacement::bidSize() const {
    return TableGeometry::bidSize(tableRect().height());
}

double TablePlacement::playedCardScale() const {
    return CardPlayRules::playedCardScale(scaleFactor()) * trickFit();
}

// Starts from the unfitted card scale of CardPlayRules, because playedCardScale() already
// multiplies by this result.
double TablePlacement::trickFit() const {
    return !m_felt.isValid()
               ? 1.0
               : TableGeometry::trickFit(tableRect().size(), CardPlayRules::playedCardScale(scaleFactor()));
}

TableGeometry::BidRowFrame TablePlacement::bidRowFrame() const {
    return {tableRect(), 0.0f, bidSize(), 1.0f};
}

QPointF TablePlacement::toBoard(const QPointF& tablePoint) const {
    return TableSpace::toScene(tablePoint, m_sceneHeight);
}

// A rectangle's scene y also takes off its height: y 100 and height 200 in a scene 700 high give
// 400.
QRectF TablePlacement::toBoard(const QRectF& tableRectangle) const {
    return TableSpace::toScene(tableRectangle, m_sceneHeight);
}

TableGeometry::Placement TablePlacement::playedCard(qint64 seat) const {
    const qint32 position =
        m_state.table
            ? TableGeometry::playedCardPosition(*m_state.table, seat, m_state.playerID, m_state.invertDead)
            : -1;
    // The distance shrinks with the cards and is rounded to a whole unit: a fit of 0.75 makes 30
    // into 22.5, then 23.
    return TableGeometry::positionForPlayedCard(
        tableRect(), position, std::round(TableGeometry::kBridgeTableCenterDelta * trickFit()));
}

qint32 TablePlacement::bidPosition(const QVBid& bid) const {
    return m_state.table ? TableGeometry::playedBidPosition(*m_state.table, bid.player(), m_state.playerID)
                         : -1;
}

float TablePlacement::bidOffset(const QVBid& bid) const {
    return TableGeometry::playedBidsOffset(m_state.deal->numBidsForPlayer(bid.player()));
}

TableGeometry::Placement TablePlacement::playedBid(qint64 index, bool flag, qint64 stopIndexOfSeat) const {
    const QVBid& bid = *m_state.deal->playedBids().at(index);
    if (flag)
        return TableGeometry::positionForStop(bidRowFrame(), bidPosition(bid), index, bidOffset(bid));
    // With the seat's STOP at index 4, its calls at 4 and 8 move on while the one at 0 stays; a
    // negative index means no STOP.
    return TableGeometry::positionForPlayedBid(bidRowFrame(), bidPosition(bid), index, bidOffset(bid),
                                               stopIndexOfSeat >= 0 && stopIndexOfSeat <= index);
}

TableGeometry::Placement TablePlacement::alert(qint64 index, bool seatHasStop) const {
    const QVBid& bid = *m_state.deal->playedBids().at(index);
    return TableGeometry::positionForAlert(bidRowFrame(), bidPosition(bid), index, bidOffset(bid),
                                           seatHasStop);
}

} // namespace qv
