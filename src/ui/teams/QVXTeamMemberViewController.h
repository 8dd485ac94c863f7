#pragma once

#include "records/Archives.h"
#include "records/ChatRoom.h"
#include "teams/TeamHomeRules.h"
#include "ui/teams/QVXTeamsHomeViewControllerBase.h"

#include <QDateTime>

#include <memory>

#include <optional>

class QTableWidget;
class QTimer;
class QHBoxLayout;

namespace qv {

class ActivityToken;
class QVXRoundedButton;
class QVXTeamChampionshipMemberHeader;

// The teams home of a member: the member panel, the play button with its countdown, the team's
// seats and history, the member's actions, the team's last tours, all teams and leaving. From a
// view 1210 wide the actions and tours stand in a second column.
class QVXTeamMemberViewController : public QVXTeamsHomeViewControllerBase {
    Q_OBJECT
public:
    static constexpr int kPlayButtonHeight = 70;
    static constexpr int kSubstituteButtonHeight = 60;
    static constexpr int kArchivesPage = 10;
    static constexpr qint64 kTeamCategory = 12;

    explicit QVXTeamMemberViewController(QWidget* parent = nullptr);
    ~QVXTeamMemberViewController() override;
    QString screenClass() const override { return QStringLiteral("QVXTeamMemberViewController"); }
    TeamHomeRules::ViewKind kind() const override { return TeamHomeRules::ViewKind::member; }

    QVXTeamChampionshipMemberHeader* header() const { return m_header; }
    QVXRoundedButton* playButton() const { return m_playButton; }
    QTableWidget* mainTableView() const { return m_mainTableView; }
    QTableWidget* secondaryTableView() const { return m_secondaryTableView; }
    QWidget* vSeparator() const { return m_vSeparator; }
    QTimer* timer() const { return m_timer; }
    bool wide() const { return m_wide; }
    const std::optional<Archives>& archives() const { return m_archives; }
    TeamHomeRules::MemberLayout layoutNow() const;

    void updateContent() override;
    void adjustToWindowSize() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;

    void stopTimer();
    // The timer's tick: the button's state, and one summary reload when its date has passed.
    void updateButton();
    void onPlay();
    void onArchives();
    void tableViewSelectionDidChange(QTableWidget* table);
    // The leave confirmation, then the call.
    void confirmLeave();
    void sendLeaveTeam();
    void showChatRoom(const ChatRoomPtr& room);

protected:
    void initView() override;
    void openTeamChat() override;
    void openTeamManagement() override;
    void showCurrentPeriodResults() override;

private:
    void buildEntries();
    void requestArchives();
    void reloadTables();
    QWidget* cellFor(const TeamHomeRules::RowItem& row, const TeamHomeRules::MemberLayout& l);
    QWidget* memberCell(int index, bool last, const TeamHomeRules::MemberLayout& l);
    QWidget* noticeCell();
    int noticeHeight() const;
    QString noticeWarning() const;
    void select(const TeamHomeRules::RowItem& row);
    void playTeamTour();
    // The summary again after the countdown or leaving; the home then shows it (leaving: and
    // asks once more). The token is released when the answer comes.
    void reloadSummary(std::shared_ptr<ActivityToken> busy, bool homeReloads);

    QVXTeamChampionshipMemberHeader* m_header = nullptr;
    QVXRoundedButton* m_playButton = nullptr;
    QTableWidget* m_mainTableView = nullptr;
    QTableWidget* m_secondaryTableView = nullptr;
    QWidget* m_vSeparator = nullptr;
    QHBoxLayout* m_columns = nullptr;
    QTimer* m_timer = nullptr;
    std::optional<Archives> m_archives;
    bool m_wide = false;
    bool m_substituteShown = false;
    // Between viewWillAppear and viewWillDisappear: the countdown runs only then.
    bool m_shown = false;
    // The countdown date already reloaded for: a stale answer must not reload every second.
    std::optional<QDateTime> m_reloadedFor;
};

} // namespace qv
