/*
 * Declares a panel whose widgets are created late: the pointers stay null until initView runs, and
 * update brings that about through loadViewIfNeeded. The accessors hand out the pointers as they
 * are and do not load the view, so a caller that needs a widget must have had the panel built
 * first.
 */
#pragma once

#include "records/TeamChampionshipData.h"
#include "ui/shell/QVXViewController.h"

namespace qv {

class DivisionViewX;
class FlagViewX;
class QVXArrowView;
class TeamPanelLabel;

// The green panel of a team member: the team's division and country, the current period, its rank,
// points and forecast. Blank until the championship has started and the team is in a division.
class QVXTeamChampionshipMemberHeader : public QVXViewController {
    Q_OBJECT
public:
    explicit QVXTeamChampionshipMemberHeader(QWidget* parent = nullptr);

    // Can be called before the panel is shown, as it builds the widgets itself when they are
    // missing.
    void update(const TeamChampionshipData& data);

    TeamPanelLabel* divisionTitle() const { return m_divisionTitle; }
    DivisionViewX* divisionView() const { return m_divisionView; }
    TeamPanelLabel* periodLabel() const { return m_periodLabel; }
    FlagViewX* country() const { return m_country; }
    TeamPanelLabel* rankTitle() const { return m_rankTitle; }
    TeamPanelLabel* pointsTitle() const { return m_pointsTitle; }
    TeamPanelLabel* trendTitle() const { return m_trendTitle; }
    TeamPanelLabel* rank() const { return m_rank; }
    TeamPanelLabel* points() const { return m_points; }
    QVXArrowView* trend() const { return m_trend; }
    TeamPanelLabel* noTrend() const { return m_noTrend; }
    DivisionViewX* trendDivision() const { return m_trendDivision; }
    int trendCenterX() const { return m_trendCenterX; }
    int trendDivisionCenterX() const { return m_trendDivisionCenterX; }

    QSize sizeHint() const override { return {600, 130}; }

protected:
    void initView() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Needs the arrow and the forecast badge to exist, and reads their current sizes.
    void placeForecast();

    QWidget* m_bg = nullptr;
    TeamPanelLabel* m_divisionTitle = nullptr;
    DivisionViewX* m_divisionView = nullptr;
    TeamPanelLabel* m_periodLabel = nullptr;
    FlagViewX* m_country = nullptr;
    TeamPanelLabel* m_rankTitle = nullptr;
    TeamPanelLabel* m_pointsTitle = nullptr;
    TeamPanelLabel* m_trendTitle = nullptr;
    TeamPanelLabel* m_rank = nullptr;
    TeamPanelLabel* m_points = nullptr;
    QVXArrowView* m_trend = nullptr;
    TeamPanelLabel* m_noTrend = nullptr;
    DivisionViewX* m_trendDivision = nullptr;
    // Also tells resizeEvent whether the widgets have been built.
    QWidget* m_forecast = nullptr;
    // Offsets in pixels from the middle of the forecast box to the centre of the arrow and of the
    // badge; negative values lie to the left.
    int m_trendCenterX = 0;
    int m_trendDivisionCenterX = 0;
};

} // namespace qv
