#pragma once

#include <QWidget>

class QLabel;

namespace qv {

class TeamCellLabel;

// The notice shown before the championship starts.
class QVXTeamNoPeriodCell : public QWidget {
    Q_OBJECT
public:
    explicit QVXTeamNoPeriodCell(QWidget* parent = nullptr);

    TeamCellLabel* titleLabel() const { return m_titleLabel; }
    TeamCellLabel* subtitleLabel() const { return m_subtitleLabel; }
    QLabel* img() const { return m_img; }

    QSize sizeHint() const override { return {400, 90}; }

    // The division badge and the margin above and below it: the least height of the row.
    static constexpr int kBadgeSide = 40;
    static constexpr int kMargin = 10;

private:
    TeamCellLabel* m_titleLabel = nullptr;
    TeamCellLabel* m_subtitleLabel = nullptr;
    QLabel* m_img = nullptr;
};

} // namespace qv
