#pragma once

#include <QColor>
#include <QStyledItemDelegate>

#include <optional>

namespace qv {

// Draws a paged table's rows: a selected row is filled with the selection colour, square, and no
// focus frame is drawn; the cells on top are index widgets.
class QVXTableRowView : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit QVXTableRowView(QObject* parent = nullptr);

    std::optional<QColor> selectionColor() const { return m_selectionColor; }
    void setSelectionColor(const std::optional<QColor>& color) { m_selectionColor = color; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    std::optional<QColor> m_selectionColor;
};

} // namespace qv
