/*
 * Keeps the flag's alert state, asks for a repaint when it is set, and leaves the drawing to
 * StopViewX::paintFlag within the item's bounds.
 */
#include "ui/kit/StopItemX.h"

#include "ui/kit/StopViewX.h"

namespace qv {

StopItemX::StopItemX(const QSizeF& size, QGraphicsItem* parent)
    : ZoomableItemX(size, parent) {}

void StopItemX::setIsAlert(bool isAlert) {
    m_isAlert = isAlert;
    update();
}

void StopItemX::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    StopViewX::paintFlag(*painter, boundingRect(), m_isAlert);
}

} // namespace qv
