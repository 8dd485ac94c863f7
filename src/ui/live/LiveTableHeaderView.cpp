/*
 * A horizontal table header that leaves the drawing of each column to a cell object kept by
 * logical index. Columns may lack a cell, since the list grows only as far as the highest index
 * set.
 */
#include "ui/live/LiveTableHeaderView.h"

#include "ui/kit/UIDefs.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace qv {

LiveTableHeaderView::LiveTableHeaderView(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(false);
    setHighlightSections(false);
    setFont(UIDefs::legendFont());
}

const QVXTableHeaderCell* LiveTableHeaderView::headerCell(int logicalIndex) const {
    if (logicalIndex < 0 || logicalIndex >= m_cells.size() || !m_cells.at(logicalIndex))
        return nullptr;
    return &*m_cells.at(logicalIndex);
}

QVXTableHeaderCell* LiveTableHeaderView::headerCell(int logicalIndex) {
    if (logicalIndex < 0 || logicalIndex >= m_cells.size() || !m_cells[logicalIndex])
        return nullptr;
    // Points into the list, so it must not be kept across a setHeaderCell call that may grow it.
    // Changes made through it do not repaint the header by themselves.
    return &*m_cells[logicalIndex];
}

void LiveTableHeaderView::setHeaderCell(int logicalIndex, const QVXTableHeaderCell& cell) {
    if (logicalIndex < 0)
        return;
    if (m_cells.size() <= logicalIndex)
        m_cells.resize(logicalIndex + 1);
    m_cells[logicalIndex] = cell;
    viewport()->update();
}

QSize LiveTableHeaderView::sizeHint() const {
    QSize s = QHeaderView::sizeHint();
    // Room for a flag under the 4-point top line.
    s.setHeight(std::max(28, QFontMetrics(UIDefs::legendFont()).height() + 14));
    return s;
}

void LiveTableHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    // A column without a cell is drawn as one with an empty title.
    if (const QVXTableHeaderCell* cell = headerCell(logicalIndex))
        cell->draw(*painter, rect);
    else
        QVXTableHeaderCell(QString()).draw(*painter, rect);
}

} // namespace qv
