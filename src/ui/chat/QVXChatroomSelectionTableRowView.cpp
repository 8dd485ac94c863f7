/*
 * Paints the selection behind a room's row: first the fill over the whole rectangle, then the bar
 * on top of its left edge. The base class's paint is not called, so no item text is drawn.
 */
#include "ui/chat/QVXChatroomSelectionTableRowView.h"

#include <QPainter>

namespace qv {

QColor QVXChatroomSelectionTableRowView::fillColor() {
    return QColor::fromRgbF(0.14f, 0.24f, 0.30f);
}

QColor QVXChatroomSelectionTableRowView::barColor() {
    return QColor::fromRgbF(0.23f, 0.51f, 0.69f);
}

void QVXChatroomSelectionTableRowView::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                             const QModelIndex&) const {
    if (!(option.state & QStyle::State_Selected))
        return;
    painter->fillRect(option.rect, fillColor());
    painter->fillRect(QRect(option.rect.x(), option.rect.y(), kBarWidth, option.rect.height()), barColor());
}

} // namespace qv
