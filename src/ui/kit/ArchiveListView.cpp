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
}

int ArchiveListView::selectedRow() const {
    const QList<QTableWidgetItem*> items = selectedItems();
    return items.isEmpty() ? -1 : items.first()->row();
}

bool ArchiveListView::verticalScrollerShown() const {
    return verticalScrollBar()->isVisible();
}

} // namespace qv
