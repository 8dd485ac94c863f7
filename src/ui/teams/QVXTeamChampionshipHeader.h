#pragma once

#include "ui/shell/QVXViewController.h"

class QLabel;

namespace qv {

class TeamPanelLabel;

// The green panel with the number of teams in the championship; its user writes the number.
class QVXTeamChampionshipHeader : public QVXViewController {
    Q_OBJECT
public:
    explicit QVXTeamChampionshipHeader(QWidget* parent = nullptr);

    QLabel* img() const { return m_img; }
    TeamPanelLabel* nbTeamLabel1() const { return m_nbTeamLabel1; }
    TeamPanelLabel* nbTeamLabel2() const { return m_nbTeamLabel2; }
    TeamPanelLabel* nbTeamLabel3() const { return m_nbTeamLabel3; }

    QSize sizeHint() const override { return {600, 110}; }

protected:
    void initView() override;

private:
    QLabel* m_img = nullptr;
    TeamPanelLabel* m_nbTeamLabel1 = nullptr;
    TeamPanelLabel* m_nbTeamLabel2 = nullptr;
    TeamPanelLabel* m_nbTeamLabel3 = nullptr;
};

} // namespace qv
