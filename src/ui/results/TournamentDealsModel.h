#pragma once

#include "records/DealResult.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QList>

namespace qv {

// The deals of the tournament, one row each: number, contract, declarer, tricks, rank, result and
// unread comments; the shown deal in the category's colour, ending in an arrow.
class TournamentDealsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kColumns = 7;
    static constexpr int kContractColumn = 1;
    static constexpr int kResultColumn = 5;
    static constexpr int kBadgeColumn = 6;

    using QAbstractTableModel::QAbstractTableModel;

    // shownRow: 0-based, -1 for none; arrowColumn: the result or the badge column.
    void setDeals(const QList<DealResult>& deals, int shownRow, int arrowColumn, const QColor& selection);
    void clear() { setDeals({}, -1, m_arrowColumn, m_selection); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<DealResult> m_deals;
    int m_shownRow = -1;
    int m_arrowColumn = kResultColumn;
    QColor m_selection;
};

} // namespace qv
