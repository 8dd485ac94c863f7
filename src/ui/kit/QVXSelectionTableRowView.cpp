/*
 * Paints table cells with a translucent fill laid over the finished content in place of the
 * style's own selection look.
 */
#include "ui/kit/QVXSelectionTableRowView.h"

#include "ui/kit/QVColors.h"

#include <QAbstractItemView>
#include <QPainter>

namespace qv {

QColor QVXSelectionTableRowView::fillColor() {
    QColor c = QVColors::lightBackground();
    c.setAlphaF(0.5f);
    return c;
}

void QVXSelectionTableRowView::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    QStyleOptionViewItem plain = option;
    const bool selected = option.state & QStyle::State_Selected;
    // Cleared so the base delegate draws the cell as unselected.
    plain.state &= ~QStyle::State_Selected;
    QStyledItemDelegate::paint(painter, plain, index);
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    // Without an item view to ask, selection counts as visible; m_selectedRow fills regardless of
    // either.
    const bool highlighting = !view || view->selectionMode() != QAbstractItemView::NoSelection;
    if (m_selectedRow || (selected && highlighting))
        painter->fillRect(option.rect, fillColor());
}

} // namespace qv
