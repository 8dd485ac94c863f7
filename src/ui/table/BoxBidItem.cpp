#include "ui/table/BoxBidItem.h"

#include "game/TableGeometry.h"

#include <QPainter>

namespace qv {

BoxBidItem::BoxBidItem(const QSizeF& size, QGraphicsItem* parent)
    : BidItemX(size, parent) {}

void BoxBidItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) {
    const QRectF r = boundingRect();
    const QVBidPtr shown = bid();
    if (!shown || shown->color() == QVBid::kSpecialColor || r.width() <= r.height()) {
        BidItemX::paint(painter, option, widget);
        return;
    }
    // The low pictures come in the bordered form only; the lock state goes with the copy.
    BidFace low = face();
    low.setBorder(true);
    low.setBidAndUpdate(shown);
    const QSizeF art = QSizeF(TableGeometry::kBoxTileAspect, 1).scaled(r.size(), Qt::KeepAspectRatio);
    BidFace::paintRow(*painter, QRectF(r.center() - QPointF(art.width() / 2, art.height() / 2), art), low);
}

} // namespace qv
