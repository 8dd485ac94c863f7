#pragma once

#include <QPointer>
#include <QTimer>

class QAbstractButton;

namespace qv {

class GameViewControllerX;
struct TableState;

// The end of each trick and its collection, the claim button and choices, spreads and the cards shown at the
// end.
class TrickClaimController {
public:
    TrickClaimController(GameViewControllerX& screen, TableState& state);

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

private:
    GameViewControllerX& m_screen;
    TableState& m_state;
};

} // namespace qv
