#pragma once

#include "records/PlayerRequest.h"
#include "records/TeamChampionshipData.h"
#include "records/TeamRequest.h"
#include "teams/TeamInviteRows.h"
#include "ui/shell/QVXViewController.h"
#include "ui/shell/TeamInvitesSetup.h"

#include <optional>

class QLabel;
class QTableWidget;

namespace qv {

// The open requests of the team championship: a player's invitations and own requests to join, or
// a captain's requests from players and invitations sent. Reloaded at every appearance and after
// every answer; the received count goes into the summary the opener gave.
class QVXTeamInvitesViewController : public QVXViewController {
    Q_OBJECT
public:
    explicit QVXTeamInvitesViewController(const TeamInvitesSetup& setup, QWidget* parent = nullptr);
    ~QVXTeamInvitesViewController() override;
    QString screenClass() const override { return QStringLiteral("QVXTeamInvitesViewController"); }

    QLabel* titleLabel() const { return m_titleLabel; }
    QWidget* bgHeader() const { return m_bgHeader; }
    QTableWidget* tableview() const { return m_tableview; }
    bool listForPlayer() const { return m_listForPlayer; }
    const TeamChampionshipDataPtr& data() const { return m_data; }
    // None until the first answer.
    const std::optional<TeamInviteRows::Split<PlayerRequestPtr>>& playerRequests() const { return m_player; }
    const std::optional<TeamInviteRows::Split<TeamRequestPtr>>& teamRequests() const { return m_team; }
    TeamInviteRows::Layout layoutNow() const;

    void loadRequests();
    void reloadTable();

    void viewWillAppear() override;
    QSize sizeHint() const override { return {900, 700}; }

protected:
    void initView() override;

private:
    QWidget* cellFor(int r, const TeamInviteRows::Layout& l);
    void select(int r);

    bool m_listForPlayer = true;
    TeamChampionshipDataPtr m_data;
    std::optional<TeamInviteRows::Split<PlayerRequestPtr>> m_player;
    std::optional<TeamInviteRows::Split<TeamRequestPtr>> m_team;
    QLabel* m_titleLabel = nullptr;
    QWidget* m_bgHeader = nullptr;
    QTableWidget* m_tableview = nullptr;
};

} // namespace qv
