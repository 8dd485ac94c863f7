#pragma once

#include "records/Duel.h"
#include "records/DuelHistory.h"

#include <QList>
#include <QScrollArea>

namespace qv {

class DuelDealCell;

// The deals of a duel one row each, centred at the width the detail rule gives for the area
// around it: wide rows from 624 points, the table 10 points narrower than the area up to 800.
class DuelDealTable : public QScrollArea {
    Q_OBJECT
public:
    explicit DuelDealTable(QWidget* parent = nullptr);

    // dealCount rows (none without a duel); a row the duel does not list reads unplayed.
    void setDuel(const DuelPtr& duel, const DuelHistoryPtr& history, bool robotAhead = false);
    void setAreaWidth(double areaWidth);
    bool bigCell() const { return m_bigCell; }
    int tableWidth() const;
    const QList<DuelDealCell*>& cells() const { return m_cells; }
    void scrollToRow(int row);

private:
    QWidget* m_table = nullptr;
    QList<DuelDealCell*> m_cells;
    bool m_bigCell = true;
};

} // namespace qv
