#pragma once

#include "records/Team.h"
#include "records/TeamChampionshipData.h"
#include "teams/TeamPageRows.h"
#include "ui/kit/ElidedLabel.h"
#include "ui/shell/QVXViewController.h"
#include "ui/shell/TeamPageSetup.h"

#include <optional>

class QLabel;
class QTableWidget;

namespace qv {

class QVXRoundedButton;
class QVXTeamHeaderView;

// The page of any team of the championship: its panel, description, a line to its results (a team
// in a division), its starters and substitutes with the free places, its division history, and a
// button that asks to join it for a player who may.
class QVXTeamViewController : public QVXViewController {
    Q_OBJECT
public:
    static constexpr int kJoinHeight = 50;
    static constexpr int kJoinTop = 5;

    explicit QVXTeamViewController(const TeamPageSetup& setup = {}, QWidget* parent = nullptr);
    ~QVXTeamViewController() override;
    QString screenClass() const override { return QStringLiteral("QVXTeamViewController"); }

    const TeamPtr& team() const { return m_team; }
    const QString& teamID() const { return m_teamID; }
    const TeamChampionshipDataPtr& teamData() const { return m_teamData; }
    bool dontShowJoin() const { return m_dontShowJoin; }
    bool canJoin() const { return m_canJoin; }

    ElidedLabel* titleLabel() const { return m_titleLabel; }
    QVXTeamHeaderView* header() const { return m_header; }
    QTableWidget* tableview() const { return m_tableview; }
    QVXRoundedButton* bottomBtn() const { return m_bottomBtn; }
    // The join button's room: 0 while collapsed.
    int bottomBtnHeight() const { return m_bottomBtnHeight; }

    void viewWillAppear() override;
    void viewWillDisappear() override;

    void updatePage();
    void onBtn();
    void hideJoinButton();
    // The row's action: the results line opens the results, a member the profile.
    void selectRow(int r);

    QSize sizeHint() const override { return {900, 700}; }

protected:
    void initView() override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void reloadTable();
    // The team as the server has it now.
    void loadTeam();
    QWidget* cellFor(const TeamPageRows::Layout& l, int r);
    std::optional<int> descriptionHeight() const;
    void setJoinRoom(bool shown);

    TeamPtr m_team;
    QString m_teamID;
    TeamChampionshipDataPtr m_teamData;
    bool m_dontShowJoin = false;
    bool m_canJoin = false;
    int m_bottomBtnHeight = 0;

    ElidedLabel* m_titleLabel = nullptr;
    QVXTeamHeaderView* m_header = nullptr;
    QTableWidget* m_tableview = nullptr;
    QVXRoundedButton* m_bottomBtn = nullptr;
    QWidget* m_bottomSpace = nullptr;
};

} // namespace qv
