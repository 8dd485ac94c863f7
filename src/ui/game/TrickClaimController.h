#pragma once

#include <QPointer>
#include <QTimer>

class QAbstractButton;

namespace qv {

class CardTable;
struct TableState;

// The end of each trick and its collection, the claim button and choices, spreads and the cards shown at the
// end.
class TrickClaimController : public QObject {
    Q_OBJECT
public:
    TrickClaimController(CardTable& table, TableState& state, QObject* parent = nullptr);

    void endTrick(qint64 winner);
    void collectTrick();
    void collectTrickByPlayer(qint64 winner);
    void showCollectionRequired(bool show, bool centred);
    void setClaimButton(QAbstractButton* button);
    bool claimIsEnabled(bool canPlay) const;
    void updateClaimButton();
    void claimButtonClicked();
    void setClaimChoicesEnabled(bool enabled);
    void claimTricks(qint64 numTricks);
    void convertClaimIntoReport();
    void spreadClaimedByPlayer(qint64 seat);
    void spreadAcceptedByPlayer(qint64 seat);
    void gameClaimedByPlayer(qint64 seat, qint64 numTrick);
    void showAllCards();
    void touchedAfterClaim();
    // The trick waiting on the table is collected now, without its timer.
    void collectWaitingTrick();
    // The claim button stays off until the table turns it on again.
    void disableClaimButton();
    QAbstractButton* claimButton() const;
    bool claimButtonEnabled() const { return m_claimButtonEnabled; }
    bool claimIsReport() const { return m_claimIsReport; }
    bool waitingForTrickCollection() const { return m_waitingForTrickCollection; }
    bool needTouchToContinue() const { return m_needTouchToContinue; }
    qint64 currentTrickWinner() const { return m_currentTrickWinner; }
    bool collectionPromptShown() const { return m_collectionPrompt; }
    const QTimer& collectionTimer() const { return m_collectionTimer; }
    // The table closes: a trick waiting for collection goes at once.
    void stop();
    void stopCollectionTimer() { m_collectionTimer.stop(); }

private:
    bool m_waitingForTrickCollection = false;
    qint64 m_currentTrickWinner = -1;
    qint64 m_collectionWinner = -1;
    QTimer m_collectionTimer;
    bool m_collectionPrompt = false;
    QPointer<QAbstractButton> m_claimButton;
    bool m_claimButtonEnabled = false;
    bool m_claimIsReport = false;
    bool m_claimOut = false;
    QPointer<QWidget> m_claimChoices;
    bool m_needTouchToContinue = false;

    CardTable& m_table;
    TableState& m_state;
};

} // namespace qv
