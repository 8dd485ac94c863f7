#include "ui/game/TrickClaimController.h"
#include "game/GameEventPump.h"
#include "ui/game/GameBidAdvisor.h"
#include "ui/game/GameViewControllerX.h"
#include "ui/game/TableAdvice.h"
#include "ui/game/TableVoice.h"
#include "ui/game/TapisView.h"
#include "ui/table/TableCenterView.h"

#include "game/CardPlayRules.h"
#include "game/TableSpace.h"
#include "platform/Localization.h"
#include "platform/QVLog.h"
#include "session/QVCore.h"
#include "sound/QVXSoundManager.h"
#include "ui/game/GameViewerController.h"
#include "ui/kit/BidItemX.h"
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

TrickClaimController::TrickClaimController(GameViewControllerX& screen, TableState& state)
    : m_screen(screen)
    , m_state(state) {}

void TrickClaimController::endTrick(qint64 winner) {
    QVLog::info(QStringLiteral("endTrick winner:%1").arg(winner));
    m_state.deal->setCurrentPlayer(winner);
    m_screen.m_cardPlay->m_selectedHand = nullptr;
    m_currentTrickWinner = winner;
    const double delay = m_screen.m_services.settings().autoCollectTricks();
    m_waitingForTrickCollection = true;
    const bool dummy = m_state.isMultiplayer && m_state.playerOnTable == m_state.deal->deadPlayer();
    const CardPlayRules::Collection collection = CardPlayRules::collection(delay, dummy);
    m_screen.setTouchEnabled(true);
    if (collection.prompt)
        showCollectionRequired(true, false);
    if (collection.timer) {
        m_collectionTimer.stop();
        m_collectionWinner = winner;
        m_collectionTimer.start(qMax(0, int(std::lround(collection.delay * 1000))));
    }
}

void TrickClaimController::collectTrick() {
    // A late tick finds no trick waiting.
    if (!m_waitingForTrickCollection || m_state.closed)
        return;
    m_collectionTimer.stop();
    m_waitingForTrickCollection = false;
    collectTrickByPlayer(m_collectionWinner);
}

void TrickClaimController::collectTrickByPlayer(qint64 winner) {
    m_screen.setTouchEnabled(false);
    showCollectionRequired(false, false);
    // The trick goes to the declaring side's corner of the table centre or to the defenders'.
    QPointF target = m_screen.tableCenterSceneRect().topLeft();
    if (winner != -1 && m_screen.m_tableCenter) {
        QGraphicsItem* label = m_state.deal->playerIsInDeclaringTeam(winner)
                                   ? static_cast<QGraphicsItem*>(m_screen.m_tableCenter->wontricksLabel())
                                   : static_cast<QGraphicsItem*>(m_screen.m_tableCenter->lostTricksLabel());
        if (label)
            target = label->mapToScene(label->boundingRect().center());
    }
    const QList<CardView*> views = m_screen.m_playedCards;
    QPointer<GameViewControllerX> self(&m_screen);
    auto remaining = std::make_shared<qsizetype>(views.size());
    auto finished = [self, views] {
        if (!self || self->m_state.closed)
            return;
        for (CardView* view : views) {
            self->m_playedCards.removeOne(view);
            delete view;
        }
        if (self->m_tableCenter)
            self->m_tableCenter->updateWonLostTrickLabels(true);
        const auto resume = [self] {
            if (!self || self->m_state.closed)
                return;
            if (self->m_pump)
                self->m_pump->forceProcessEvent(true);
            self->setProcessEvent(true);
        };
        // The tricks and side bar bubbles hold the pump until they close.
        if (!self->m_tooltips.trickCollected(self->m_state.deal->numberOfFinishedTrick(), resume))
            resume();
        self->m_tricks->m_waitingForTrickCollection = false;
        if (GameSideBarViewController* game = self->sideBar())
            game->update();
        self->m_tricks->m_currentTrickWinner = -1;
    };
    if (views.isEmpty()) {
        QMetaObject::invokeMethod(&m_screen, finished, Qt::QueuedConnection);
        return;
    }
    QVXSoundManager::sharedManager().playTrick();
    const double time = m_screen.seconds(CardPlayRules::baseSeconds(0.5, m_screen.animationSpeed()));
    for (CardView* view : views)
        view->animateMoveTo(target, view->angle(), time, 0, 0, [remaining, finished] {
            if (--*remaining == 0)
                finished();
        });
}

void TrickClaimController::showCollectionRequired(bool show, bool centred) {
    m_collectionPrompt = show;
    if (!m_screen.m_tableCenter)
        return;
    m_screen.m_tableCenter->hideCollectionRequired();
    if (show)
        m_screen.m_tableCenter->showCollectionRequired(centred);
}

void TrickClaimController::setClaimButton(QAbstractButton* button) {
    m_claimButton = button;
    if (button) {
        QObject::connect(button, &QAbstractButton::clicked, &m_screen, [this] { claimButtonClicked(); });
        button->setEnabled(m_claimButtonEnabled);
    }
}

bool TrickClaimController::claimIsEnabled(bool canPlay) const {
    const PlayerSettings settings = m_screen.m_services.settings();
    const ContextInfoPtr context = m_screen.m_services.core().contextInfo();
    return CardPlayRules::claimIsEnabled(settings.claimEnabled(), context && context->enableClaim(), canPlay,
                                         m_state.deal->numberOfFinishedTrick(),
                                         m_screen.m_playedCards.size());
}

void TrickClaimController::updateClaimButton() {
    if (m_claimIsReport)
        return;
    m_claimButtonEnabled =
        !m_state.isBidsPhase &&
        claimIsEnabled(m_state.deal->userCanPlay(m_state.table, m_state.deal->currentPlayer(),
                                                 m_state.playerID, m_state.isMultiplayer));
    if (m_claimButton)
        m_claimButton->setEnabled(m_claimButtonEnabled);
}

void TrickClaimController::claimButtonClicked() {
    if (m_state.closed)
        return;
    if (m_state.isViewer) {
        if (m_screen.m_viewer)
            m_screen.m_viewer->showTricksViewer();
        return;
    }
    if (m_claimIsReport) {
        if (GameSideBarViewController* game = m_screen.sideBar())
            game->reportDeal();
        return;
    }
    QPointer<GameViewControllerX> self(&m_screen);
    auto claim = [self](qint64 tricks) {
        if (self && !self->m_state.closed)
            self->claimTricks(tricks);
    };
    if (m_screen.m_services.claimPopup) {
        m_screen.m_services.claimPopup(m_state.deal->numberOfRemainingTrick(), claim);
        return;
    }
    QVXPopupManager::sharedManager().showClaim(m_state.deal, claim, m_state.deal->numberOfRemainingTrick(),
                                               m_state.playerOnTable);
}

void TrickClaimController::setClaimChoicesEnabled(bool enabled) {
    if (!m_claimChoices)
        return;
    for (QAbstractButton* button : m_claimChoices->findChildren<QAbstractButton*>())
        button->setEnabled(enabled);
}

void TrickClaimController::claimTricks(qint64 numTricks) {
    // One claim per choice: a second click while the first is out sends nothing.
    if (m_claimOut)
        return;
    m_claimOut = true;
    m_claimChoices = QVXMainWindowController::wController().currentPopup();
    setClaimChoicesEnabled(false);
    m_claimButtonEnabled = false;
    if (m_claimButton)
        m_claimButton->setEnabled(false);
    m_screen.setTouchEnabled(false);
    m_screen.layoutOriginal(m_screen.handOfSeat(m_state.playerOnTable));
    QPointer<GameViewControllerX> self(&m_screen);
    m_screen.sender().claim(
        numTricks, [self, numTricks, busy = QVXMainWindowController::wController().holdActivity()](
                       bool accepted, const ErrorPtr& error) mutable {
            busy.release();
            if (!self)
                return;
            self->m_tricks->m_claimOut = false;
            if (error || !accepted)
                self->setClaimChoicesEnabled(true);
            if (error) {
                // The server waits for the user's card: clicks come back now.
                self->setTouchEnabled(true);
                self->updateClaimButton();
                if (!self->checkTournamentExpired(error))
                    QVXMainWindowController::wController().handleError(error);
                return;
            }
            if (!accepted) {
                self->showInfoPopup(L(QStringLiteral("Information")), L(QStringLiteral("ClaimRefused")),
                                    L(QStringLiteral("Ok")), [self] {
                                        if (!self || self->m_state.closed)
                                            return;
                                        self->setTouchEnabled(true);
                                        self->updateClaimButton();
                                    });
                return;
            }
            self->m_state.deal->setClaimed(true);
            self->m_state.deal->setNumClaimedTrick(numTricks);
            self->m_state.deal->setPlayerThatClaimed(
                self->m_state.table->playerForPlayerID(self->m_state.playerID));
            self->m_state.lev = self->m_state.deal->numberOfWonTrickBydeclaringTeam();
            self->setProcessEvent(true);
            // Only the choices that sent the claim close, never a popup opened since.
            if (self->m_tricks->m_claimChoices &&
                QVXMainWindowController::wController().currentPopup() == self->m_tricks->m_claimChoices)
                QVXPopupManager::sharedManager().closePopup();
            self->convertClaimIntoReport();
        });
}

void TrickClaimController::convertClaimIntoReport() {
    m_claimIsReport = true;
    if (m_claimButton)
        m_claimButton->setText(L(QStringLiteral("ReportDeal")));
}

void TrickClaimController::spreadClaimedByPlayer(qint64 seat) {
    const qint64 declarer = m_state.deal->declarant();
    bool answers = !m_state.isMultiplayer;
    if (m_state.isMultiplayer) {
        if (m_state.playerOnTable == declarer)
            answers = true;
        else if (m_state.playerOnTable != m_state.deal->deadPlayer())
            answers = m_state.table->playerIsAdmin();
    }
    m_state.deal->setClaimed(true);
    m_state.deal->setPlayerThatClaimed(seat);
    if (m_screen.m_tableCenter) {
        m_screen.m_tableCenter->updateToFrame(m_screen.toBoard(m_screen.tableRect()));
        m_screen.m_tableCenter->updateLabelsToFrame(m_screen.toBoard(m_screen.tableRect()),
                                                    m_screen.m_animationsEnabled);
    }
    for (HandDisplay* hand : m_screen.m_playersHand) {
        hand->setInShowClaim(true);
        hand->showAllCardsFront();
        hand->updateWithType(6, true, false, {}, 0, nullptr, m_screen.m_animationsEnabled,
                             m_screen.scaleFactor(), m_screen.tableRect());
    }
    if (!answers)
        return m_screen.resumePump();
    QVLog::info(QStringLiteral("spreadClaimedByPlayer:%1").arg(seat));
    QPointer<GameViewControllerX> self(&m_screen);
    auto answered = [self](bool ok, const ErrorPtr& error, std::function<void()> success) {
        if (!self || self->m_state.closed)
            return;
        self->resumePump();
        if (!error && ok) {
            success();
            return;
        }
        if (error && !self->checkTournamentExpired(error))
            QVXMainWindowController::wController().handleError(error);
    };
    auto yes = [self, seat, answered] {
        if (!self || self->m_state.closed)
            return;
        for (HandDisplay* hand : self->m_playersHand)
            hand->setInShowClaim(false);
        self->sender().answerClaim(true, [self, seat, answered](bool ok, const ErrorPtr& error) {
            answered(ok, error, [self, seat] {
                self->m_state.deal->setClaimed(true);
                self->m_state.deal->setPlayerThatClaimed(seat);
                self->setTouchEnabled(false);
                self->updateFrames();
                self->convertClaimIntoReport();
            });
        });
    };
    auto no = [self, answered] {
        if (!self || self->m_state.closed)
            return;
        self->m_state.deal->setClaimed(false);
        self->m_state.deal->setPlayerThatClaimed(-1);
        if (self->m_tableCenter) {
            const QRectF frame = self->toBoard(self->tableRect());
            self->m_tableCenter->updateToFrame(frame);
            self->m_tableCenter->updateLabelsToFrame(frame, self->m_animationsEnabled);
        }
        for (qint64 position = 0; position < 4; ++position) {
            HandDisplay* hand = self->m_playersHand[size_t(position)];
            hand->setInShowClaim(false);
            if (self->showBackForPlayerPosition(hand->playerPosition()))
                hand->showAllCardsBack();
            else
                hand->showAllCardsFront();
            self->layoutOriginal(hand);
        }
        self->sender().answerClaim(false, [self, answered](bool ok, const ErrorPtr& error) {
            answered(ok, error, [self] {
                self->updateFrames();
                self->setTouchEnabled(false);
                QVXPopupManager::sharedManager().closePopup();
            });
        });
    };
    m_screen.showChoicePopup(
        L(QStringLiteral("Finish?")),
        L(seat == 0 || seat == 2 ? QStringLiteral("claimNS") : QStringLiteral("claimEW")),
        L(QStringLiteral("Yes")), L(QStringLiteral("No")), yes, no);
}

void TrickClaimController::spreadAcceptedByPlayer(qint64 seat) {
    const bool answered =
        !m_state.isMultiplayer || m_state.playerOnTable == m_state.deal->declarant() ||
        (m_state.playerOnTable != m_state.deal->deadPlayer() && m_state.table->playerIsAdmin());
    if (!answered)
        m_screen.showInfoPopup(L(QStringLiteral("Information")),
                               L(QStringLiteral("AdminHasAcceptedToSpread")), L(QStringLiteral("Ok")), {});
    m_state.deal->setClaimed(true);
    m_state.deal->setPlayerThatClaimed(seat);
    m_screen.resumePump();
}

void TrickClaimController::gameClaimedByPlayer(qint64 seat, qint64 numTrick) {
    const qint64 declarer = m_state.deal->declarant();
    if (declarer != -1 && !Deal::isInSameTeam(m_state.playerOnTable, declarer)) {
        QPointer<GameViewControllerX> self(&m_screen);
        m_screen.showInfoPopup(L(QStringLiteral("Information")),
                               L(QStringLiteral("AdminHasAcceptedToSpread")), L(QStringLiteral("Ok")),
                               [self] {
                                   if (!self || self->m_state.closed)
                                       return;
                                   self->m_state.deal->setClaimed(true);
                                   self->resumePump();
                               });
    }
    m_state.deal->setClaimed(true);
    m_state.deal->setPlayerThatClaimed(seat);
    m_state.deal->setNumClaimedTrick(numTrick);
}

void TrickClaimController::showAllCards() {
    m_needTouchToContinue = true;
    m_screen.setTouchEnabled(true);
    qDeleteAll(m_screen.m_playedCards);
    m_screen.m_playedCards.clear();
    m_screen.showTableCenterMessage({});
    showCollectionRequired(true, true);
    if (m_screen.m_tableCenter) {
        m_screen.m_tableCenter->unfocusAllPlayer(true);
        m_screen.m_tableCenter->updateLabelsToFrame(m_screen.toBoard(m_screen.tableRect()),
                                                    m_screen.m_animationsEnabled);
    }
    m_state.deal->setIsClosed(true);
    if (GameSideBarViewController* game = m_screen.sideBar())
        game->disableButtonsExceptClose();
    const quint64 back = m_screen.m_services.settings().cardBackIndex();
    for (const CardPtr& played : m_state.deal->playedCards()) {
        HandDisplay* hand = m_screen.handOfSeat(played->player());
        if (!hand)
            continue;
        auto card = std::make_shared<Card>(played->value(), played->color(), played->player());
        auto* view = new CardView(QRectF(QPointF(0, 0), CardView::cardSize()), card, back, false);
        view->setDelegate(&m_screen);
        m_screen.m_boardView->boardScene()->addItem(view);
        hand->addCardView(view);
        if (const HandPtr cards = m_state.deal->playerCards(played->player()))
            cards->addCard(card);
    }
    for (HandDisplay* hand : m_screen.m_playersHand) {
        hand->showAllCardsFront();
        hand->updateWithType(6, true, false, {}, 0, nullptr, m_screen.m_animationsEnabled,
                             m_screen.scaleFactor(), m_screen.tableRect());
    }
}

void TrickClaimController::touchedAfterClaim() {
    m_screen.setTouchEnabled(true);
    m_screen.goToNextScreen();
}

} // namespace qv
