#pragma once

#include "records/QVTVMatch.h"
#include "ui/kit/QVXTableCellView.h"

class QLabel;

namespace qv {

class FlagViewX;

// A coming match of the live home: contest and round, the two teams with their flags.
class QVXTVHomeUpcomingMatchCell : public QVXTableCellView {
    Q_OBJECT
public:
    explicit QVXTVHomeUpcomingMatchCell(QWidget* parent = nullptr);

    void setup(const QVTVMatch& match);

    QLabel* l1() const { return m_l1; }
    QLabel* team(int side) const { return side == 0 ? m_team1 : m_team2; }
    FlagViewX* flag(int side) const { return side == 0 ? m_flag1 : m_flag2; }

    QSize sizeHint() const override;

private:
    QLabel* m_l1;
    QLabel* m_team1;
    QLabel* m_team2;
    FlagViewX* m_flag1;
    FlagViewX* m_flag2;
};

} // namespace qv
