/*
 * Declares a heading widget that exposes its title and legend labels, which exist from the end of
 * the constructor on, so the accessors can be used at once.
 */
#pragma once

#include <QWidget>

namespace qv {

class TeamCellLabel;

// The heading of the team's last tours and its column legends.
class QVXTeamHeaderArchiveCell : public QWidget {
    Q_OBJECT
public:
    explicit QVXTeamHeaderArchiveCell(QWidget* parent = nullptr);

    TeamCellLabel* titleLabel() const { return m_titleLabel; }
    TeamCellLabel* lgdPeriod() const { return m_lgdPeriod; }
    TeamCellLabel* lgdTour() const { return m_lgdTour; }
    TeamCellLabel* lgdScore() const { return m_lgdScore; }
    TeamCellLabel* lgdRank() const { return m_lgdRank; }
    TeamCellLabel* lgdPoints() const { return m_lgdPoints; }

    QSize sizeHint() const override { return {500, 60}; }

private:
    // The labels are created with this cell as their parent, so Qt deletes them with it.
    TeamCellLabel* m_titleLabel = nullptr;
    TeamCellLabel* m_lgdPeriod = nullptr;
    TeamCellLabel* m_lgdTour = nullptr;
    TeamCellLabel* m_lgdScore = nullptr;
    TeamCellLabel* m_lgdRank = nullptr;
    TeamCellLabel* m_lgdPoints = nullptr;
};

} // namespace qv
