#pragma once

#include "duels/DuelDetailRules.h"
#include "records/Duel.h"
#include "records/DuelHistory.h"
#include "ui/shell/DuelSetup.h"
#include "ui/shell/QVXViewController.h"

class QLabel;

namespace qv {

class DuelDealTable;
class DuelPlayersHeader;
class QVXRoundedButton;
struct Notification;

// One duel tournament deal by deal, as a content screen: both players, the duel's score, a main
// button that plays, closes or challenges again as the duel stands, and the replay of a deal.
// Winning a duel both have finished greets the player with the won-duel popup when the screen
// loads the duel.
class QVXPopupDuelViewController : public QVXViewController {
    Q_OBJECT
public:
    explicit QVXPopupDuelViewController(const DuelSetup& setup, QWidget* parent = nullptr);
    ~QVXPopupDuelViewController() override;

    QString screenClass() const override { return QStringLiteral("QVXPopupDuelViewController"); }

    const DuelPtr& duel() const { return m_duel; }
    const DuelHistoryPtr& duelHistory() const { return m_duelHistory; }
    bool fromNotification() const { return m_fromNotification; }
    QLabel* titleLabel() const { return m_titleLabel; }
    DuelPlayersHeader* header() const { return m_header; }
    QVXRoundedButton* playButton() const { return m_playButton; }
    QVXRoundedButton* replayButton() const { return m_replayButton; }
    DuelDealTable* dealTable() const { return m_dealTable; }
    DuelDetailRules::Action mainAction() const { return m_mainAction; }
    int playCentreOffset() const { return m_playCentreOffset; }
    // How many times the won-duel popup was shown.
    int bravoShown() const { return m_bravoShown; }

    void updateDuelData();
    void showBravoIfNeeded(const Duel& duel);
    void refresh();
    void windowResized();
    void onPlay();
    void onChallenge();
    void onReplay();
    void close();

protected:
    void initView() override;
    void viewDidAppear() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class Road { load, refresh };
    void load(Road road, const QString& tournamentID);
    void updateTop();
    void takeHistory(const Notification& n);
    void updateDuelDisplay();
    void scrollToLastDuelPlayed();
    void reloadTable();
    void onMainButton();

    DuelPtr m_duel;
    DuelHistoryPtr m_duelHistory;
    QString m_tournamentID;
    bool m_fromNotification = false;
    // Only the latest load's answer is shown.
    int m_loads = 0;
    bool m_loadStepsPending = false;
    DuelDetailRules::Action m_mainAction = DuelDetailRules::Action::play;
    int m_playCentreOffset = 0;
    int m_bravoShown = 0;

    QLabel* m_titleLabel = nullptr;
    DuelPlayersHeader* m_header = nullptr;
    QVXRoundedButton* m_playButton = nullptr;
    QVXRoundedButton* m_replayButton = nullptr;
    DuelDealTable* m_dealTable = nullptr;
};

} // namespace qv
