/*
 * A table view that gets its looks and behaviour in the constructor, with row height and fixed
 * columns adjustable later. One stored row height feeds both the vertical header and the size
 * hint, so the two agree. Columns can be fixed once the model with those columns is set, since the
 * header keeps a resize mode per section and the titles come from the model.
 */
#include "ui/kit/ModelTableView.h"

#include "ui/kit/QVXScroller.h"

#include <QHeaderView>

namespace qv {

ModelTableView::ModelTableView(QWidget* parent)
    : QTableView(parent) {
    setVerticalScrollBar(new QVXScroller(Qt::Vertical, this));
    verticalHeader()->hide();
    setShowGrid(false);
    setStyleSheet(QStringLiteral("QTableView { selection-background-color: transparent; }"));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the list; it never moves to a row, which would open it.
    setTabKeyNavigation(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    horizontalHeader()->setHighlightSections(false);
    setRowHeight(m_rowHeight);
}

void ModelTableView::setRowHeight(int height) {
    m_rowHeight = height;
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(height);
}

void ModelTableView::fixColumnWidths(std::initializer_list<std::pair<int, int>> widths) {
    QHeaderView* header = horizontalHeader();
    for (const auto& [column, width] : widths) {
        const QString title = model() ? model()->headerData(column, Qt::Horizontal).toString() : QString();
        // A title 48 pixels wide needs 58, so a requested width of 40 becomes 58 and one of 70
        // stays 70.
        const int needed = title.isEmpty() ? 0 : header->fontMetrics().horizontalAdvance(title) + 10;
        header->setSectionResizeMode(column, QHeaderView::Fixed);
        setColumnWidth(column, qMax(width, needed));
    }
}

QSize ModelTableView::sizeHint() const {
    const int rows = model() ? model()->rowCount() : 0;
    return {QTableView::sizeHint().width(), horizontalHeader()->sizeHint().height() + rows * m_rowHeight};
}

} // namespace qv
