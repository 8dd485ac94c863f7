#pragma once

#include "records/Team.h"
#include "ui/shell/QVXViewController.h"

namespace qv {

class DivisionViewX;
class FlagViewX;
class TeamPanelLabel;

// The green panel of a team page: the team's rank, country and division; blank without a team.
class QVXTeamHeaderView : public QVXViewController {
    Q_OBJECT
public:
    explicit QVXTeamHeaderView(QWidget* parent = nullptr);

    void update(const TeamPtr& team);

    TeamPanelLabel* rankValue() const { return m_rankValue; }
    FlagViewX* country() const { return m_country; }
    DivisionViewX* divisionView() const { return m_divisionView; }

    QSize sizeHint() const override { return {600, 110}; }

protected:
    void initView() override;

private:
    TeamPanelLabel* m_rankValue = nullptr;
    FlagViewX* m_country = nullptr;
    DivisionViewX* m_divisionView = nullptr;
};

} // namespace qv
