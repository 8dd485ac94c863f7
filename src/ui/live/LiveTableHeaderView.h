#pragma once

#include "ui/kit/QVXTableHeaderCell.h"

#include <QHeaderView>
#include <QList>

#include <optional>

namespace qv {

// The column header of the live panels' tables: one QVXTableHeaderCell per column, which the panel
// replaces or changes (a team's flag or name) as its data arrives.
class LiveTableHeaderView : public QHeaderView {
    Q_OBJECT
public:
    explicit LiveTableHeaderView(QWidget* parent = nullptr);

    // Null for a column without its own cell.
    const QVXTableHeaderCell* headerCell(int logicalIndex) const;
    QVXTableHeaderCell* headerCell(int logicalIndex);
    void setHeaderCell(int logicalIndex, const QVXTableHeaderCell& cell);

    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    QList<std::optional<QVXTableHeaderCell>> m_cells;
};

} // namespace qv
