#pragma once

#include <QAbstractTableModel>
#include <QStringList>

namespace qv {

class PagedWindow;
class QVXTableViewDelegate;

// The table model over a paged window: its rows (items and loading rows) in the given columns.
// Cells are index widgets, so the model carries no display data beyond the legends.
class PagedTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit PagedTableModel(PagedWindow* window, QObject* parent = nullptr);

    void setColumnIdentifiers(const QStringList& identifiers);
    const QStringList& columnIdentifiers() const { return m_columns; }
    void setSelectionGate(std::function<bool(qint64 row)> gate) { m_gate = std::move(gate); }
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    PagedWindow* m_window;
    QStringList m_columns;
    std::function<bool(qint64)> m_gate;
};

} // namespace qv
