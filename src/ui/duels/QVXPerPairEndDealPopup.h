#pragma once

#include "records/CreateChallengeResult.h"
#include "session/SessionSummaries.h"
#include "ui/shell/PerPairEndDealSetup.h"
#include "ui/shell/QVXViewController.h"

class QLabel;

namespace qv {

class BidSequenceViewX;
class BidViewX;
class QVXRoundedButton;

// The end of a partner-training deal: its summary, the chat with the partner, and the ways on:
// watch the game, invite the partner to the next deal or the same deal again (the table's leader
// only), change the criteria, or close.
class QVXPerPairEndDealPopup : public QVXViewController {
    Q_OBJECT
public:
    explicit QVXPerPairEndDealPopup(const PerPairEndDealSetup& setup, QWidget* parent = nullptr);
    ~QVXPerPairEndDealPopup() override;

    QString screenClass() const override { return QStringLiteral("QVXPerPairEndDealPopup"); }

    void onSeeGame();
    void onNextDeal();
    void onReplay();
    void onHome();
    void onEdit();
    void windowResized();

    void viewWillAppear() override;
    void viewDidAppear() override;

    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* dealerLabel() const { return m_dealer; }
    QLabel* vulLabel() const { return m_vul; }
    QLabel* declarerLabel() const { return m_declarer; }
    QLabel* tricksLabel() const { return m_tricks; }
    QLabel* scoreLabel() const { return m_score; }
    QLabel* gameModeLabel() const { return m_gameMode; }
    QVXRoundedButton* seeBtn() const { return m_seeBtn; }
    QVXRoundedButton* nextDealBtn() const { return m_nextDealBtn; }
    QVXRoundedButton* replayBtn() const { return m_replayBtn; }
    QVXRoundedButton* closeBtn() const { return m_closeBtn; }
    QVXRoundedButton* editBtn() const { return m_editBtn; }

protected:
    void initView() override;

private:
    // False, after the warning, when the user may not lead this table.
    bool leaderCheck() const;
    // Opens the invitation screen waiting for the challenge the server answered.
    void openWaiting(const CreateChallengeResult& challenge);
    // The completion of next deal and play again: the overlay released, then the waiting screen.
    SessionSummaries::ChallengeHandler waitingOpener();
    qint64 partnerID() const;

    PerPairEndDealSetup m_setup;
    bool m_observing = false;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_dealer = nullptr;
    QLabel* m_vul = nullptr;
    QLabel* m_declarer = nullptr;
    QLabel* m_contract = nullptr;
    QLabel* m_tricks = nullptr;
    QLabel* m_score = nullptr;
    QLabel* m_gameMode = nullptr;
    BidSequenceViewX* m_bidSequence = nullptr;
    BidViewX* m_contractView = nullptr;
    QVXRoundedButton* m_seeBtn = nullptr;
    QVXRoundedButton* m_nextDealBtn = nullptr;
    QVXRoundedButton* m_replayBtn = nullptr;
    QVXRoundedButton* m_closeBtn = nullptr;
    QVXRoundedButton* m_editBtn = nullptr;
};

} // namespace qv
