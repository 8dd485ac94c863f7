/*
 * Does not call the base paint, so the style draws no text, highlight or focus frame; without a
 * colour nothing is filled.
 */
#include "ui/kit/QVXTableRowView.h"

#include <QPainter>

namespace qv {

QVXTableRowView::QVXTableRowView(QObject* parent)
    : QStyledItemDelegate(parent) {}

void QVXTableRowView::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex&) const {
    if ((option.state & QStyle::State_Selected) && m_selectionColor)
        painter->fillRect(option.rect, *m_selectionColor);
}

} // namespace qv
