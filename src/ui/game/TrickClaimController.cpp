/*
 * Takes finished tricks off the felt and carries claims between the user, the server and the other
 * players. A finished trick waits for the timer or for a touch, then its cards move to a trick
 * counter, are deleted and the event pump goes on. The user's claim goes from the side bar button
 * through a choice of tricks to the server, and once accepted the button reports the deal instead.
 * Another player's claim lays the hands open, and whoever has to answer is asked first. Callbacks
 * hold a guarded pointer, because popups, animations and server answers can outlast the
 * controller.
 */
#include "ui/game/TrickClaimController.h"
#include "game/TableState.h"
#include "ui/game/CardTable.h"
#include "ui/game/MoveSender.h"
#include "ui/game/TableServices.h"
#include "ui/kit/TapisView.h"
#include "ui/table/TableCenterView.h"

#include "game/CardPlayRules.h"
#include "game/TableSpace.h"
#include "platform/Localization.h"
#include "platform/QVLog.h"
#include "server/ContextInfo.h"
#include "session/QVCore.h"
#include "sound/QVXSoundManager.h"
#include "ui/game/GameViewerController.h"
#include "ui/kit/BidItemX.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/StopItemX.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/table/CardView.h"
#include "ui/table/CenterTextItem.h"
#include "ui/table/GameSideBarViewController.h"
#include "ui/table/HandDisplay.h"
#include "ui/table/QVXContractSetViewController.h"

#include <QAbstractButton>

#include <cmath>

namespace qv {

TrickClaimController::TrickClaimController(CardTable& table, TableState& state, QObject* parent)
    : QObject(parent)
    , m_table(table)
    , m_state(state) {
    // One tick belongs to one trick; endTrick starts the timer afresh for the next.
    m_collectionTimer.setSingleShot(true);
    connect(&m_collectionTimer, &QTimer::timeout, this, [this] { collectTrick(); });
}

// Makes the winner the seat to play and leaves the trick on the table. CardPlayRules decides from
// the player's delay, and from whether the user is dummy in a multiplayer game, whether to prompt
// for a touch, start the timer or both.
void TrickClaimController::endTrick(qint64 winner) {
    QVLog::info(QStringLiteral("endTrick winner:%1").arg(winner));
    m_state.deal->setCurrentPlayer(winner);
    m_table.forgetSelectedHand();
    m_currentTrickWinner = winner;
    const double delay = m_table.services().settings().autoCollectTricks();
    m_waitingForTrickCollection = true;
    const bool dummy = m_state.isMultiplayer && m_state.playerOnTable == m_state.deal->deadPlayer();
    const CardPlayRules::Collection collection = CardPlayRules::collection(delay, dummy);
    // A touch must reach the table while the trick waits, or the user could not collect it by
    // hand.
    m_table.setTouchEnabled(true);
    if (collection.prompt)
        showCollectionRequired(true, false);
    if (collection.timer) {
        m_collectionTimer.stop();
        // The timer's winner is kept apart from m_currentTrickWinner, which serves the collection
        // by touch.
        m_collectionWinner = winner;
        // The delay is in seconds and the timer counts milliseconds: 1.5 becomes 1500, and a
        // negative delay becomes 0, which fires as soon as the event loop runs.
        m_collectionTimer.start(qMax(0, int(std::lround(collection.delay * 1000))));
    }
}

// Collects at once instead of waiting for the timer. Stopping the timer and clearing the flag
// first keeps a tick from collecting the same trick a second time.
void TrickClaimController::collectWaitingTrick() {
    m_collectionTimer.stop();
    m_waitingForTrickCollection = false;
    m_table.setTouchEnabled(false);
    collectTrickByPlayer(m_currentTrickWinner);
}

QAbstractButton* TrickClaimController::claimButton() const {
    return m_claimButton;
}

// The state is remembered apart from the button, so a button set later by setClaimButton starts
// out disabled too.
void TrickClaimController::disableClaimButton() {
    m_claimButtonEnabled = false;
    if (m_claimButton)
        m_claimButton->setEnabled(false);
}

// Forgets the waiting trick without collecting it. With the flag cleared as well as the timer
// stopped, collectTrick does nothing even if it is still called.
void TrickClaimController::stop() {
    m_waitingForTrickCollection = false;
    m_collectionTimer.stop();
}

void TrickClaimController::collectTrick() {
    // A late tick finds no trick waiting.
    if (!m_waitingForTrickCollection || m_state.closed)
        return;
    m_collectionTimer.stop();
    m_waitingForTrickCollection = false;
    collectTrickByPlayer(m_collectionWinner);
}

// Moves the trick's cards to a counter, then deletes them, refreshes the counters and lets the
// event pump run again. Touch is turned off here and is not turned back on by this method.
void TrickClaimController::collectTrickByPlayer(qint64 winner) {
    m_table.setTouchEnabled(false);
    showCollectionRequired(false, false);
    // The trick goes to the declaring side's corner of the table centre or to the defenders'.
    QPointF target = m_table.tableCenterSceneRect().topLeft();
    if (winner != -1 && m_table.views().center) {
        QGraphicsItem* label = m_state.deal->playerIsInDeclaringTeam(winner)
                                   ? static_cast<QGraphicsItem*>(m_table.views().center->wontricksLabel())
                                   : static_cast<QGraphicsItem*>(m_table.views().center->lostTricksLabel());
        if (label)
            target = label->mapToScene(label->boundingRect().center());
    }
    // A copy of the list: the end of the animation deletes just the cards that were sent off,
    // whatever has been added to the table's list since.
    const QList<CardView*> views = m_table.views().playedCards;
    QPointer<TrickClaimController> self(this);
    // Shared by the callbacks of the cards: with four cards it counts 4, 3, 2, 1, 0, and only the
    // last to land runs the clean-up.
    auto remaining = std::make_shared<qsizetype>(views.size());
    auto finished = [self, views] {
        if (!self || self->m_state.closed)
            return;
        for (CardView* view : views) {
            // Each view leaves the table's list before it is deleted, so the list never holds a
            // dead pointer.
            self->m_table.views().playedCards.removeOne(view);
            delete view;
        }
        if (self->m_table.views().center)
            self->m_table.views().center->updateWonLostTrickLabels(true);
        const auto resume = [self] {
            if (!self || self->m_state.closed)
                return;
            self->m_table.forceProcessEvent(true);
            self->m_table.setProcessEvent(true);
        };
        // The tricks and side bar bubbles hold the pump until they close.
        if (!self->m_table.tooltips().trickCollected(self->m_state.deal->numberOfFinishedTrick(), resume))
            resume();
        self->m_waitingForTrickCollection = false;
        if (GameSideBarViewController* game = self->m_table.sideBar())
            game->update();
        self->m_currentTrickWinner = -1;
    };
    if (views.isEmpty()) {
        // With no cards there is no animation to end, so the clean-up is queued and still runs
        // after this method has returned, as it would after a move.
        QMetaObject::invokeMethod(this, finished, Qt::QueuedConnection);
        return;
    }
    QVXSoundManager::sharedManager().playTrick();
    const double time = m_table.seconds(CardPlayRules::baseSeconds(0.5, m_table.animationSpeed()));
    for (CardView* view : views)
        view->animateMoveTo(target, view->angle(), time, 0, 0, [remaining, finished] {
            if (--*remaining == 0)
                finished();
        });
}

// Remembers whether the prompt is wanted even when there is no centre to show it. An earlier
// prompt is hidden first, so asking again, or with another centring, leaves one on screen.
void TrickClaimController::showCollectionRequired(bool show, bool centred) {
    m_collectionPrompt = show;
    if (!m_table.views().center)
        return;
    m_table.views().center->hideCollectionRequired();
    if (show)
        m_table.views().center->showCollectionRequired(centred);
}

// Takes the side bar's button and gives it the remembered state, so a rebuilt side bar agrees with
// the one before. Every call connects the click, so a button should be passed once; null just
// forgets the old one.
void TrickClaimController::setClaimButton(QAbstractButton* button) {
    m_claimButton = button;
    if (button) {
        connect(button, &QAbstractButton::clicked, this, [this] { claimButtonClicked(); });
        button->setEnabled(m_claimButtonEnabled);
    }
}

// Gathers the facts and leaves the decision to CardPlayRules: the player's setting, the server's
// permission, whether the user can play, the tricks finished and the cards now on the table. A
// missing server context counts as no permission.
bool TrickClaimController::claimIsEnabled(bool canPlay) const {
    const PlayerSettings settings = m_table.services().settings();
    const ContextInfoPtr context = m_table.services().core().contextInfo();
    return CardPlayRules::claimIsEnabled(settings.claimEnabled(), context && context->enableClaim(), canPlay,
                                         m_state.deal->numberOfFinishedTrick(),
                                         m_table.views().playedCards.size());
}

// Works out the state again from the deal and the current player. Once the button reports the deal
// it is left alone, since the rules for claiming no longer apply to it.
void TrickClaimController::updateClaimButton() {
    if (m_claimIsReport)
        return;
    // A claim waiting for the server leaves nothing to choose until its answer.
    m_claimButtonEnabled =
        !m_claimOut && !m_state.isBidsPhase &&
        claimIsEnabled(m_state.deal->userCanPlay(m_state.table, m_state.deal->currentPlayer(),
                                                 m_state.playerID, m_state.isMultiplayer));
    if (m_claimButton)
        m_claimButton->setEnabled(m_claimButtonEnabled);
}

// One button with three uses, tested in this order: a viewer opens the list of tricks, a claimed
// deal is reported, and otherwise the claim choice opens.
void TrickClaimController::claimButtonClicked() {
    if (m_state.closed)
        return;
    if (m_state.isViewer) {
        if (m_table.viewer())
            m_table.viewer()->showTricksViewer();
        return;
    }
    if (m_claimIsReport) {
        if (GameSideBarViewController* game = m_table.sideBar())
            game->reportDeal();
        return;
    }
    // Its choices would only hide the window's line while a claim waits for the server.
    if (m_claimOut)
        return;
    QPointer<TrickClaimController> self(this);
    // The choice may be made after the table has closed, so it is checked again before anything is
    // sent.
    auto claim = [self](qint64 tricks) {
        if (self && !self->m_state.closed)
            self->claimTricks(tricks);
    };
    // A popup supplied through the table's services takes the place of the window's own.
    if (m_table.services().claimPopup) {
        m_table.services().claimPopup(m_state.deal->numberOfRemainingTrick(), claim);
        return;
    }
    QVXPopupManager::sharedManager().showClaim(m_state.deal, claim, m_state.deal->numberOfRemainingTrick(),
                                               m_state.playerOnTable);
}

// Turns the buttons of the popup that sent the claim on or off, at any depth inside it. Nothing
// happens if there was no popup or it has gone.
void TrickClaimController::setClaimChoicesEnabled(bool enabled) {
    if (!m_claimChoices)
        return;
    for (QAbstractButton* button : m_claimChoices->findChildren<QAbstractButton*>())
        button->setEnabled(enabled);
}

// Sends the user's claim and blocks the table until the answer. An error or a refusal opens the
// choices again; an accepted claim is written into the deal and turns the button into the report
// button.
void TrickClaimController::claimTricks(qint64 numTricks) {
    // One claim per choice: a second click while the first is out sends nothing.
    if (m_claimOut)
        return;
    m_claimOut = true;
    // Remembered so that the answer acts on this popup and not on whichever is open by then.
    m_claimChoices = QVXMainWindowController::wController().currentPopup();
    setClaimChoicesEnabled(false);
    m_claimButtonEnabled = false;
    if (m_claimButton)
        m_claimButton->setEnabled(false);
    m_table.setTouchEnabled(false);
    m_table.layoutOriginal(m_table.handOfSeat(m_state.playerOnTable));
    QPointer<TrickClaimController> self(this);
    ActivityToken busy = QVXMainWindowController::wController().holdActivity();
    // While the server is away the window's line says so and the claim waits for it; the
    // overlay and the choices go meanwhile so the user is not held in front of the table.
    m_table.sender().claim(
        numTricks,
        [self, numTricks, busy](bool accepted, const ErrorPtr& error) mutable {
            // Released before the controller is checked, so the window does not stay busy when the
            // table went away during the call.
            busy.release();
            if (!self)
                return;
            // Cleared before updateClaimButton runs below, which keeps the button disabled while a
            // claim is out.
            self->m_claimOut = false;
            if (error || !accepted)
                self->setClaimChoicesEnabled(true);
            if (error) {
                // The server waits for the user's card: clicks come back now.
                self->m_table.setTouchEnabled(true);
                self->updateClaimButton();
                // An expired tournament has its own handling; the general error handler runs only
                // when that check returns false.
                if (!self->m_table.checkTournamentExpired(error))
                    QVXMainWindowController::wController().handleError(error);
                return;
            }
            if (!accepted) {
                // After a refusal the table stays blocked until the popup's handler runs; an
                // error, by contrast, gives the clicks back at once.
                self->m_table.showInfoPopup(L(QStringLiteral("Information")),
                                            L(QStringLiteral("ClaimRefused")), L(QStringLiteral("Ok")),
                                            [self] {
                                                if (!self || self->m_state.closed)
                                                    return;
                                                self->m_table.setTouchEnabled(true);
                                                self->updateClaimButton();
                                            });
                return;
            }
            self->m_state.deal->setClaimed(true);
            self->m_state.deal->setNumClaimedTrick(numTricks);
            self->m_state.deal->setPlayerThatClaimed(
                self->m_state.table->playerForPlayerID(self->m_state.playerID));
            // Read after the claim has been written, so the count comes from the deal as claimed.
            self->m_state.lev = self->m_state.deal->numberOfWonTrickBydeclaringTeam();
            // The pump runs again so that the events following the claim are handled.
            self->m_table.setProcessEvent(true);
            // Only the choices that sent the claim close, never a popup opened since.
            if (self->m_claimChoices &&
                QVXMainWindowController::wController().currentPopup() == self->m_claimChoices)
                QVXPopupManager::sharedManager().closePopup();
            self->convertClaimIntoReport();
        },
        [self, busy]() mutable {
            busy.release();
            // The choices can do nothing more meanwhile, and would hide the line.
            if (self && self->m_claimChoices &&
                QVXMainWindowController::wController().currentPopup() == self->m_claimChoices)
                QVXPopupManager::sharedManager().closePopup();
        });
}

// Switches the button to reporting the deal. The flag is set even without a button, because
// claimButtonClicked and updateClaimButton go by it.
void TrickClaimController::convertClaimIntoReport() {
    m_claimIsReport = true;
    if (!m_claimButton)
        return;
    m_claimButton->setText(L(QStringLiteral("ReportDeal")));
    // The colours can be set only on the project's own button type; another kind of button just
    // gets the new text.
    if (auto* button = qobject_cast<QVXRoundedButton*>(m_claimButton.data())) {
        button->setColor(QVColors::QVReportDealColor());
        button->setTitleColor(QVColors::textOnBackground());
        button->update();
    }
}

// Another player claims the remaining tricks: the deal is marked as claimed and the hands are laid
// open, then whoever has to answer is asked to agree. The mark is provisional, since a refusal
// takes it back.
void TrickClaimController::spreadClaimedByPlayer(qint64 seat) {
    const qint64 declarer = m_state.deal->declarant();
    // Outside multiplayer the user answers. In multiplayer the declarer does, dummy does not, and
    // a defender does only as the table's admin.
    bool answers = !m_state.isMultiplayer;
    if (m_state.isMultiplayer) {
        if (m_state.playerOnTable == declarer)
            answers = true;
        else if (m_state.playerOnTable != m_state.deal->deadPlayer())
            answers = m_state.table->playerIsAdmin();
    }
    m_state.deal->setClaimed(true);
    m_state.deal->setPlayerThatClaimed(seat);
    if (m_table.views().center) {
        m_table.views().center->updateToFrame(m_table.toBoard(m_table.tableRect()));
        m_table.views().center->updateLabelsToFrame(m_table.toBoard(m_table.tableRect()),
                                                    m_table.animationsEnabled());
    }
    for (HandDisplay* hand : m_table.views().hands) {
        hand->setInShowClaim(true);
        hand->showAllCardsFront();
        hand->updateWithType(6, true, false, {}, 0, nullptr, m_table.animationsEnabled(),
                             m_table.scaleFactor(), m_table.tableRect());
    }
    // Someone who is not asked has nothing to wait for, so the pump goes on now. For the others it
    // stays held until the server has taken their answer.
    if (!answers)
        return m_table.resumePump();
    QVLog::info(QStringLiteral("spreadClaimedByPlayer:%1").arg(seat));
    QPointer<TrickClaimController> self(this);
    // Common end of both answers: the pump resumes whatever the result, then the success step runs
    // or the error is shown. A plain false without an error leads to neither.
    auto answered = [self](bool ok, const ErrorPtr& error, std::function<void()> success) {
        if (!self || self->m_state.closed)
            return;
        self->m_table.resumePump();
        if (!error && ok) {
            success();
            return;
        }
        if (error && !self->m_table.checkTournamentExpired(error))
            QVXMainWindowController::wController().handleError(error);
    };
    auto yes = [self, seat, answered] {
        if (!self || self->m_state.closed)
            return;
        // The hands leave the claim display before the answer is sent, not once it has been
        // confirmed.
        for (HandDisplay* hand : self->m_table.views().hands)
            hand->setInShowClaim(false);
        self->m_table.sender().answerClaim(true, [self, seat, answered](bool ok, const ErrorPtr& error) {
            answered(ok, error, [self, seat] {
                self->m_state.deal->setClaimed(true);
                self->m_state.deal->setPlayerThatClaimed(seat);
                self->m_table.setTouchEnabled(false);
                self->m_table.updateFrames();
                self->convertClaimIntoReport();
            });
        });
    };
    // Refused by the user's No, or by default when the question went unanswered: then no popup of
    // its own is left to close.
    auto refuse = [self, answered](bool byButton) {
        if (!self || self->m_state.closed)
            return;
        self->m_state.deal->setClaimed(false);
        self->m_state.deal->setPlayerThatClaimed(-1);
        if (self->m_table.views().center) {
            const QRectF frame = self->m_table.toBoard(self->m_table.tableRect());
            self->m_table.views().center->updateToFrame(frame);
            self->m_table.views().center->updateLabelsToFrame(frame, self->m_table.animationsEnabled());
        }
        for (qint64 position = 0; position < 4; ++position) {
            HandDisplay* hand = self->m_table.views().hands[size_t(position)];
            hand->setInShowClaim(false);
            // The claim had turned all the hands face up, so each is turned back or left open by
            // the usual rule for its position.
            if (self->m_table.showBackForPlayerPosition(hand->playerPosition()))
                hand->showAllCardsBack();
            else
                hand->showAllCardsFront();
            self->m_table.layoutOriginal(hand);
        }
        self->m_table.sender().answerClaim(false, [self, answered, byButton](bool ok, const ErrorPtr& error) {
            answered(ok, error, [self, byButton] {
                self->m_table.updateFrames();
                self->m_table.setTouchEnabled(false);
                // Only a press on No leaves this question's popup to close; without one, the call
                // could close a popup that belongs to something else.
                if (byButton)
                    QVXPopupManager::sharedManager().closePopup();
            });
        });
    };
    // Seats 0 and 2 form one side: a claim from seat 2 asks with claimNS, one from seat 3 with
    // claimEW.
    m_table.showChoicePopup(
        L(QStringLiteral("Finish?")),
        L(seat == 0 || seat == 2 ? QStringLiteral("claimNS") : QStringLiteral("claimEW")),
        L(QStringLiteral("Yes")), L(QStringLiteral("No")), yes, [refuse] { refuse(true); },
        [refuse] { refuse(false); });
}

// Someone has agreed to the claim. Those who were themselves asked in spreadClaimedByPlayer know
// it already, so only the others are told.
void TrickClaimController::spreadAcceptedByPlayer(qint64 seat) {
    // Must stay the same condition as the one that decides who answers in spreadClaimedByPlayer,
    // or a player would be both asked and informed, or neither.
    const bool answered =
        !m_state.isMultiplayer || m_state.playerOnTable == m_state.deal->declarant() ||
        (m_state.playerOnTable != m_state.deal->deadPlayer() && m_state.table->playerIsAdmin());
    if (!answered)
        m_table.showInfoPopup(L(QStringLiteral("Information")), L(QStringLiteral("AdminHasAcceptedToSpread")),
                              L(QStringLiteral("Ok")), {});
    // The claim is recorded and the pump resumed without waiting for the popup, whose handler is
    // empty.
    m_state.deal->setClaimed(true);
    m_state.deal->setPlayerThatClaimed(seat);
    m_table.resumePump();
}

// A claim for a given number of tricks. The declarer's opponents are told of it, and for them the
// pump resumes from the popup's handler; the claim itself is recorded at once for everyone.
void TrickClaimController::gameClaimedByPlayer(qint64 seat, qint64 numTrick) {
    const qint64 declarer = m_state.deal->declarant();
    // Without a declarer there are no sides to compare, so no popup is shown.
    if (declarer != -1 && !Deal::isInSameTeam(m_state.playerOnTable, declarer)) {
        QPointer<TrickClaimController> self(this);
        m_table.showInfoPopup(L(QStringLiteral("Information")), L(QStringLiteral("AdminHasAcceptedToSpread")),
                              L(QStringLiteral("Ok")), [self] {
                                  if (!self || self->m_state.closed)
                                      return;
                                  self->m_state.deal->setClaimed(true);
                                  self->m_table.resumePump();
                              });
    }
    m_state.deal->setClaimed(true);
    m_state.deal->setPlayerThatClaimed(seat);
    m_state.deal->setNumClaimedTrick(numTrick);
}

// Ends the deal with the cards face up: the trick is cleared from the felt, the cards already
// played go back to the hands that held them, and the table waits for a touch before moving on.
void TrickClaimController::showAllCards() {
    m_needTouchToContinue = true;
    m_table.setTouchEnabled(true);
    qDeleteAll(m_table.views().playedCards);
    // The views have just been deleted, so the list is emptied before anything else can walk
    // through it.
    m_table.views().playedCards.clear();
    m_table.showTableCenterMessage({});
    showCollectionRequired(true, true);
    if (m_table.views().center) {
        m_table.views().center->unfocusAllPlayer(true);
        m_table.views().center->updateLabelsToFrame(m_table.toBoard(m_table.tableRect()),
                                                    m_table.animationsEnabled());
    }
    // The deal is closed before the side bar is cut down to its close button.
    m_state.deal->setIsClosed(true);
    if (GameSideBarViewController* game = m_table.sideBar())
        game->disableButtonsExceptClose();
    const quint64 back = m_table.services().settings().cardBackIndex();
    for (const CardPtr& played : m_state.deal->playedCards()) {
        HandDisplay* hand = m_table.handOfSeat(played->player());
        if (!hand)
            continue;
        // A new card and view stand in for each played one, so the deal's list of played cards
        // stays as it was while the hands fill up again.
        auto card = std::make_shared<Card>(played->value(), played->color(), played->player());
        auto* view = new CardView(QRectF(QPointF(0, 0), CardView::cardSize()), card, back, false);
        view->setDelegate(m_table.cardDelegate());
        m_table.views().board->boardScene()->addItem(view);
        // Added to the display and, below, to the deal's own hand, so that what is shown and what
        // the deal holds agree.
        hand->addCardView(view);
        if (const HandPtr cards = m_state.deal->playerCards(played->player()))
            cards->addCard(card);
    }
    // The new views were made at (0, 0); this layout gives them their places, so it has to come
    // after all of them have been added.
    for (HandDisplay* hand : m_table.views().hands) {
        hand->showAllCardsFront();
        hand->updateWithType(6, true, false, {}, 0, nullptr, m_table.animationsEnabled(),
                             m_table.scaleFactor(), m_table.tableRect());
    }
}

// The touch that showAllCards waits for: clicks are left on and the table goes to its next screen.
void TrickClaimController::touchedAfterClaim() {
    m_table.setTouchEnabled(true);
    m_table.goToNextScreen();
}

} // namespace qv
