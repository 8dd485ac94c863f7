#pragma once

#include "ui/kit/BidItemX.h"

namespace qv {

// A call of a bidding box. Its levels' rows are closer than a bid's size, so a level's tile is
// lower than wide and shows the low picture of the call, marks as large as the tile's height allows.
class BoxBidItem : public BidItemX {
    Q_OBJECT
public:
    explicit BoxBidItem(const QSizeF& size = {36, 36}, QGraphicsItem* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
};

} // namespace qv
