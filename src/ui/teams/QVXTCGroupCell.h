#pragma once

#include <QWidget>

namespace qv {

class TeamCellLabel;

// The title row of a block of a team's lists, on a thin framed band.
class QVXTCGroupCell : public QWidget {
    Q_OBJECT
public:
    explicit QVXTCGroupCell(QWidget* parent = nullptr);

    TeamCellLabel* groupLabel() const { return m_groupLabel; }
    QWidget* separator() const { return m_separator; }

    QSize sizeHint() const override { return {400, 40}; }

private:
    TeamCellLabel* m_groupLabel;
    QWidget* m_separator;
};

} // namespace qv
