#pragma once

#include "records/TournamentArchive.h"
#include "ui/kit/QVXTableCellView.h"

class QLabel;

namespace qv {

class TeamResultLabel;

// One of the team's last tours: period, tour, result, rank and points; a tour still running shows
// "in progress" on the light background.
class QVXTeamArchiveCell : public QVXTableCellView {
    Q_OBJECT
public:
    explicit QVXTeamArchiveCell(QWidget* parent = nullptr);

    void configure(const TournamentArchive& archive);

    QLabel* lblPeriod() const { return m_lblPeriod; }
    QLabel* lblTour() const { return m_lblTour; }
    TeamResultLabel* lblResult() const { return m_lblResult; }
    QLabel* lblRank() const { return m_lblRank; }
    QLabel* lblPoints() const { return m_lblPoints; }
    QColor background() const { return m_background; }

    QSize sizeHint() const override { return {500, 40}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_lblPeriod;
    QLabel* m_lblTour;
    TeamResultLabel* m_lblResult;
    QLabel* m_lblRank;
    QLabel* m_lblPoints;
    QColor m_background = Qt::white;
};

} // namespace qv
