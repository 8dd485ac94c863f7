#pragma once

#include "records/TournamentResult.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QList>

namespace qv {

// The most played contracts of a deal, one row each: rank, contract, declarer, tricks, score,
// result and players; the player's own row in the category's colour.
class MostPlayedContractsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kColumns = 7;
    static constexpr int kContractColumn = 1;

    using QAbstractTableModel::QAbstractTableModel;

    void setRows(const QList<TournamentResultPtr>& rows, qint64 ownRow, qint64 rankingType,
                 const QColor& selection);
    void clear() { setRows({}, -1, 1, m_selection); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<TournamentResultPtr> m_rows;
    qint64 m_ownRow = -1;
    qint64 m_rankingType = 1;
    QColor m_selection;
};

} // namespace qv
