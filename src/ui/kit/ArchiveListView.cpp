/*
 * Fills a one-column table from callbacks: each row gets an item, which carries the selection
 * flags, and a cell widget on top for its look. A lone row that cannot be selected is held to the
 * viewport's height, after a reload and again after each resize.
 */
#include "ui/kit/ArchiveListView.h"

#include "ui/kit/ListTable.h"

#include <QScrollBar>

namespace qv {

ArchiveListView::ArchiveListView(QWidget* parent)
    : QTableWidget(0, 1, parent) {
    ListTable::setUp(this);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
}

void ArchiveListView::reload(int rows, const std::function<QWidget*(int)>& cellFor,
                             const std::function<int(int)>& heightFor, bool selectable) {
    clearSelection();
    clearContents();
    setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        auto* item = new QTableWidgetItem;
        item->setFlags(selectable ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::ItemIsEnabled);
        setItem(row, 0, item);
        setRowHeight(row, heightFor(row));
        setCellWidget(row, 0, cellFor(row));
    }
    // Keeps the height before fitting. A 300-pixel notice cut to 120 in a small viewport can then
    // grow back to 200 when the viewport does, instead of staying at 120.
    m_loneRowHeight = rows == 1 && !selectable ? rowHeight(0) : 0;
    fitLoneRow();
}

void ArchiveListView::resizeEvent(QResizeEvent* event) {
    QTableWidget::resizeEvent(event);
    fitLoneRow();
}

// A notice taller than a short list's room would show a scroll bar over an empty list.
void ArchiveListView::fitLoneRow() {
    if (m_loneRowHeight > 0 && rowCount() == 1 && viewport()->height() > 0)
        setRowHeight(0, qMin(m_loneRowHeight, viewport()->height()));
}

int ArchiveListView::selectedRow() const {
    const QList<QTableWidgetItem*> items = selectedItems();
    return items.isEmpty() ? -1 : items.first()->row();
}

bool ArchiveListView::verticalScrollerShown() const {
    return verticalScrollBar()->isVisible();
}

} // namespace qv
