/*
 * Presents a paged window to a table view: rows, loading state and titles are read from the window
 * at each call, while the column list is stored here. The model listens to no signal of the
 * window, so reload() is what makes views read it again.
 */
#include "ui/kit/PagedTableModel.h"

#include "shell/PagedWindow.h"

namespace qv {

PagedTableModel::PagedTableModel(PagedWindow* window, QObject* parent)
    : QAbstractTableModel(parent)
    , m_window(window) {}

void PagedTableModel::setColumnIdentifiers(const QStringList& identifiers) {
    beginResetModel();
    m_columns = identifiers;
    endResetModel();
}

void PagedTableModel::reload() {
    beginResetModel();
    endResetModel();
}

int PagedTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_window->rows());
}

int PagedTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant PagedTableModel::data(const QModelIndex&, int) const {
    return {};
}

QVariant PagedTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= m_columns.size())
        return {};
    // The section picks an identifier, which then picks the title among the legends of the
    // window's current key.
    return m_window->columnLegends(m_window->currentKey()).value(m_columns.at(section));
}

Qt::ItemFlags PagedTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Tested before the gate, so a loading row stays unselectable whatever the gate would answer.
    if (m_window->isLoadingRow(index.row()))
        return Qt::ItemIsEnabled;
    if (m_gate && !m_gate(index.row()))
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

} // namespace qv
