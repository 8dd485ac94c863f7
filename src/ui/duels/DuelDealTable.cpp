/*
 * Fills a scroll area with one DuelDealCell for each deal the duel counts. setDuel throws away the
 * old rows, builds new ones and fixes the table's height from their number. setAreaWidth fixes the
 * width and passes the wide or narrow form to the rows. The two can come in either order, because
 * m_bigCell keeps the latest form for rows built later.
 */
#include "ui/duels/DuelDealTable.h"

#include "duels/DuelDealLook.h"
#include "ui/duels/DuelArt.h"
#include "ui/duels/DuelDealCell.h"
#include "ui/kit/QVColors.h"

#include <QVBoxLayout>

namespace qv {

DuelDealTable::DuelDealTable(QWidget* parent)
    : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_table = new QWidget;
    m_table->setObjectName(QStringLiteral("duelDetailTableView"));
    auto* rows = new QVBoxLayout(m_table);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(1);
    DuelArt::paintBackground(m_table, QVColors::averageGrey());
    m_table->setFixedHeight(0);
    setWidget(m_table);
}

void DuelDealTable::setDuel(const DuelPtr& duel, const DuelHistoryPtr& history, bool robotAhead) {
    // Deleting a cell also takes it out of the layout, so only the list is left to clear. Pointers
    // taken earlier from cells() dangle from here on.
    qDeleteAll(m_cells);
    m_cells.clear();
    auto* rows = static_cast<QVBoxLayout*>(m_table->layout());
    const qint64 count = duel ? duel->dealCount() : 0;
    for (qint64 r = 0; r < count; ++r) {
        auto* cell = new DuelDealCell(m_table);
        DuelArt::paintBackground(cell, Qt::white);
        // The server may list fewer deals than it counts.
        cell->setRow(duel, duel->deals().value(r), r, history, robotAhead);
        cell->setBigCell(m_bigCell);
        rows->addWidget(cell);
        m_cells.append(cell);
    }
    // Each row counts its height plus the spacing below it: 16 deals give 16 * (80 + 1) = 1296,
    // and no duel gives 0.
    m_table->setFixedHeight(int(count) * (DuelDealCell::kHeight + rows->spacing()));
}

void DuelDealTable::setAreaWidth(double areaWidth) {
    const DuelDetailLayout layout = DuelDetailLayout::forWidth(areaWidth);
    m_bigCell = layout.bigCell;
    m_table->setFixedWidth(qMax(0, int(layout.tableWidth)));
    for (DuelDealCell* cell : m_cells)
        cell->setBigCell(m_bigCell);
}

int DuelDealTable::tableWidth() const {
    return m_table->width();
}

void DuelDealTable::scrollToRow(int row) {
    if (row >= 0 && row < m_cells.size())
        ensureWidgetVisible(m_cells.at(row), 0, 0);
}

} // namespace qv
