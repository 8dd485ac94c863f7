#pragma once

#include <QStyledItemDelegate>

namespace qv {

// The selection of a list row: a flat half-transparent light fill instead of the style's own
// highlight, and no fill at all when the list shows no selection.
class QVXSelectionTableRowView : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Fills every row drawn, selected or not.
    bool selectedRow() const { return m_selectedRow; }
    void setSelectedRow(bool selected) { m_selectedRow = selected; }

    static QColor fillColor();

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    bool m_selectedRow = false;
};

} // namespace qv
