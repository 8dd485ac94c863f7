#pragma once

#include "ui/teams/QVXTeamsHomeViewControllerBase.h"

class QTableWidget;

namespace qv {

class QVXTeamChampionshipHeader;

// The teams home of a player without a team: the championship panel, a presentation and the
// ways into a team (create, join, invitations) and, once the championship has started, the rankings.
class QVXTeamlessViewController : public QVXTeamsHomeViewControllerBase {
    Q_OBJECT
public:
    explicit QVXTeamlessViewController(QWidget* parent = nullptr);
    QString screenClass() const override { return QStringLiteral("QVXTeamlessViewController"); }
    TeamHomeRules::ViewKind kind() const override { return TeamHomeRules::ViewKind::teamless; }

    QVXTeamChampionshipHeader* header() const { return m_header; }
    QTableWidget* tableview() const { return m_tableview; }

    void updateContent() override;
    void adjustToWindowSize() override;
    // Height of the presentation row in the table's width.
    int descriptionHeight() const;
    void tableViewSelectionDidChange();

protected:
    void initView() override;
    // The presentation follows the table's width.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reloadTable();

    QVXTeamChampionshipHeader* m_header = nullptr;
    QTableWidget* m_tableview = nullptr;
};

} // namespace qv
