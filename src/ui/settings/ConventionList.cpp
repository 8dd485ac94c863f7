/*
 * Turns a one-column table into a list whose cells are widgets made by a callback. A reload drops
 * the old rows, asks the maker for each new one and keeps the answers in m_rows, from which
 * fitRows works out the heights, again whenever the width changes. Clicks leave as plain row
 * numbers.
 */
#include "ui/settings/ConventionList.h"

#include "ui/kit/QVXScroller.h"

#include "ui/kit/ListTable.h"

#include <QHeaderView>
#include <QLayout>
#include <QResizeEvent>
#include <QScrollBar>

namespace qv {

ConventionList::ConventionList(QWidget* parent)
    : QTableWidget(parent) {
    setVerticalScrollBar(new QVXScroller(Qt::Vertical, this));
    ListTable::setUp(this);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::NoSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(QStringLiteral("QTableWidget { background: transparent; }"));
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            Q_EMIT rowClicked(index.row());
    });
}

void ConventionList::reload(int count, const RowMaker& make) {
    // Read before the rebuild and set back at its end. The bar limits the value to its range, so a
    // shorter list may end up higher.
    const int scroll = verticalScrollBar()->value();
    clearContents();
    // These entries hold bare pointers to cells the table owns and deletes, so they must go
    // together with the cells.
    m_rows.clear();
    setRowCount(count);
    for (int row = 0; row < count; ++row) {
        Row r = make(row);
        m_rows.append(r);
        auto* item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled);
        setItem(row, 0, item);
        if (r.cell)
            setCellWidget(row, 0, r.cell);
    }
    fitRows();
    verticalScrollBar()->setValue(scroll);
}

void ConventionList::fitRows() {
    // Until the viewport has a width, the hint's 480 stands in; the resize event fits the rows
    // again later.
    const int width = viewport()->width() > 0 ? viewport()->width() : sizeHint().width();
    for (int row = 0; row < m_rows.size(); ++row) {
        const Row& r = m_rows.at(row);
        int height = r.fixedHeight;
        if (height <= 0 && r.cell) {
            if (r.cell->layout())
                r.cell->layout()->activate();
            // A fixed height such as 52 skips this. Otherwise a hint of 40, a minimum of 44 and an
            // extra of 4 give 48.
            height =
                r.cell->hasHeightForWidth() ? r.cell->heightForWidth(width) : r.cell->sizeHint().height();
            height = qMax(height, r.cell->minimumSizeHint().height()) + r.extraHeight;
        }
        setRowHeight(row, qMax(height, 1));
    }
}

void ConventionList::scrollToRow(int row) {
    if (row < 0 || row >= rowCount())
        return;
    scrollTo(model()->index(row, 0), QAbstractItemView::PositionAtCenter);
}

QWidget* ConventionList::cell(int row) const {
    return row >= 0 && row < rowCount() ? cellWidget(row, 0) : nullptr;
}

QSize ConventionList::sizeHint() const {
    return {480, 360};
}

void ConventionList::resizeEvent(QResizeEvent* event) {
    QTableWidget::resizeEvent(event);
    // Only the width changes how texts wrap, so a new height alone needs no fitting.
    if (event->oldSize().width() != event->size().width())
        fitRows();
}

} // namespace qv
