#pragma once

#include <QColor>
#include <QStyledItemDelegate>

namespace qv {

// The selected room of the chat-rooms list: a dark blue fill with a brighter bar along the row's
// left edge, both plain rectangles. Rows that are not selected draw nothing, so the list's own
// background shows.
class QVXChatroomSelectionTableRowView : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kBarWidth = 5;

    using QStyledItemDelegate::QStyledItemDelegate;

    static QColor fillColor();
    static QColor barColor();

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

} // namespace qv
