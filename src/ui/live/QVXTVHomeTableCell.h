#pragma once

#include "records/QVTVMatch.h"
#include "records/QVTVTable.h"
#include "ui/kit/QVXTableCellView.h"

class QLabel;

namespace qv {

// A broadcast table of the live home: its room, its watchers and the players of both lines, each
// line marked with the colour of the team sitting there.
class QVXTVHomeTableCell : public QVXTableCellView {
    Q_OBJECT
public:
    explicit QVXTVHomeTableCell(QWidget* parent = nullptr);

    void setup(const QVTVTable& table, const QVTVMatch* match);

    QLabel* roomType() const { return m_roomType; }
    QLabel* nbVisitors() const { return m_nbVisitors; }
    QLabel* teamNS() const { return m_teamNS; }
    QLabel* teamEW() const { return m_teamEW; }
    // The colour marks of the North-South and East-West lines.
    QColor markColor(int line) const;

    QSize sizeHint() const override;

private:
    QLabel* m_roomType;
    QLabel* m_nbVisitors;
    QLabel* m_teamNS;
    QLabel* m_teamEW;
    QWidget* m_v1;
    QWidget* m_v2;
};

} // namespace qv
