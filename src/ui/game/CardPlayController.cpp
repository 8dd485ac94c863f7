/*
 * Carries the play of the cards at the table, from the start of a turn to the card lying in the
 * centre and its sending. setCurrentPlayer opens a turn and plays a forced card, brings one suit
 * forward or opens the whole hand; cardTouched then turns a click into an action, and playCard
 * leads through cardPlayed to the sender. m_touchesEnabled is the gate between these steps: it
 * shuts before cards move and is opened again from the completion of a layout or move, or by the
 * next turn. A click that comes too early can be kept in m_lateClick and is tried again when the
 * gate opens. Completions hold the controller by QPointer, as they may run after it is gone.
 */
#include "ui/game/CardPlayController.h"
#include "game/TableState.h"
#include "ui/game/CardTable.h"
#include "ui/game/MoveSender.h"
#include "ui/game/TableAdvice.h"
#include "ui/game/TableServices.h"
#include "ui/game/TableVoice.h"
#include "ui/kit/TapisView.h"
#include "ui/table/TableCenterView.h"

#include "events/EventManager.h"
#include "game/CardPlayRules.h"
#include "game/TableGeometry.h"
#include "game/TableSpace.h"
#include "model/BridgeUtils.h"
#include "platform/Localization.h"
#include "platform/QVLog.h"
#include "sound/QVXSoundManager.h"
#include "ui/kit/BidItemX.h"
#include "ui/kit/StopItemX.h"
#include "ui/table/BoardStacking.h"
#include "ui/table/CardView.h"
#include "ui/table/GameSideBarViewController.h"
#include "ui/table/HandAnimator.h"
#include "ui/table/HandDisplay.h"

namespace qv {

// The table and the state are held by reference, so both must outlive the controller.
CardPlayController::CardPlayController(CardTable& table, TableState& state, QObject* parent)
    : QObject(parent)
    , m_table(table)
    , m_state(state) {}

// Clicks are shut first, and each branch decides when they open again: at once in the auction or
// with a free choice of cards, after the layout when a suit is preselected, and not at all for a
// card played automatically or another player's turn.
void CardPlayController::setCurrentPlayer(qint64 seat) {
    if (m_table.views().board)
        m_table.views().board->hideActivityIndicator();
    QVLog::info(QStringLiteral("newCurrentPlayer %1").arg(seat));
    setTouchEnabled(false);
    m_state.currentPlayer = seat;
    // The current seat is held twice and must stay equal: the click rules read m_state, while
    // unselectHand asks the deal.
    m_state.deal->setCurrentPlayer(seat);
    m_table.newBiddingTurn();
    const bool canPlay =
        m_state.deal->userCanPlay(m_state.table, seat, m_state.playerID, m_state.isMultiplayer);
    // This stays true until cardPlayed clears it, and takeLateClick plays nothing without it.
    m_userToPlay = canPlay && !m_state.isBidsPhase;
    // A click kept while the cards moved was for the turn that came next, not for a later one.
    if (!m_userToPlay || seat != m_lateSeat)
        m_lateClick = nullptr;
    bool autoPlayed = false;
    if (m_state.isBidsPhase) {
        // Clicks on cards are let in during the auction too, so that cardTouched can answer them
        // with the reminder to bid.
        setTouchEnabled(canPlay);
    } else {
        if (m_state.deal->firstCardPlayed() && !m_state.isViewer) {
            const qint32 dummy = m_table.positionOfPlayer(m_state.deal->deadPlayer());
            // A position outside 0 to 3 has no entry in the array of hands, so the dummy is then
            // left as it is.
            if (dummy >= 0 && dummy < 4) {
                HandDisplay* hand = m_table.views().hands[size_t(dummy)];
                hand->showAllCardsFront();
                hand->updateWithType(0, hand->displayedSide() == 0, false, {}, 0, nullptr,
                                     m_table.animationsEnabled(), m_table.scaleFactor(), m_table.tableRect());
                // Later calls of layoutOriginal go back to this type; without it the dummy would
                // return to its former layout after each card.
                hand->setOriginalDisplayType(0);
            }
            // The local seat's own hand, found by its position (not by its seat number).
            if (HandDisplay* own = m_table.handOfSeat(m_state.playerOnTable))
                layoutOriginal(own);
        }
        if (!canPlay) {
            m_table.postInvertNSEnabled(false);
        } else {
            if (m_state.deal->playedCardNumber() == 0 && seat == 2)
                m_table.showTableCenterMessage(L(QStringLiteral("PLAY_SOUTH")));
            m_table.newBiddingTurn();
            m_table.setProcessEvent(false);
            const PlayerSettings settings = m_table.services().settings();
            const qint64 led = m_state.deal->requestedColor();
            HandDisplay* hand = m_table.handOfSeat(seat);
            const qint64 played = m_state.deal->playedCardNumber();
            bool notify = true;
            bool flag = true;
            // A missing hand counts as holding no card of the led suit.
            const auto forced = CardPlayRules::forcedPlay(settings.autoPlaySingleCard(), played, led,
                                                          hand ? hand->cardNumInColor(led) : 0);
            if (forced == CardPlayRules::Forced::LastCard) {
                QVLog::info(QStringLiteral("playing last card"));
                // Playing the card has already posted false through cardPlayed; the notice below
                // would post true over it.
                notify = false;
                autoPlayed = true;
                playLastCardForHand(hand, -1);
            } else if (forced == CardPlayRules::Forced::SingleOfLed) {
                // The notice below then repeats the false that cardPlayed posted, instead of
                // turning it back to true.
                flag = false;
                autoPlayed = true;
                playLastCardForHand(hand, led);
            } else if (CardPlayRules::preselectLedSuit(led, played, qint64(settings.cardPlayMode()),
                                                       m_state.deal->playerHasColor(seat, led),
                                                       m_state.deal->numberOfFinishedTrick(),
                                                       m_state.deal->playerIsInDeclaringTeam(2))) {
                preselectSuit(hand, led);
            } else if (m_state.deal->numberOfColorForPlayer(seat) == 1) {
                // With a single suit left there is no suit to choose, so it is brought forward at
                // once and the next click can pick the card.
                preselectSuit(hand, m_state.deal->lastColorForPlayer(seat));
            } else {
                setTouchEnabled(true);
                // A kept click is about to be taken from the event queue, so the tip would point
                // at a choice already made.
                if (!m_lateClick)
                    m_table.tooltips().selectSuit();
            }
            if (notify)
                m_table.postInvertNSEnabled(flag);
        }
    }
    if (m_table.views().center)
        m_table.views().center->focusPlayer(m_table.positionOfPlayer(seat), canPlay, false);
    // A card played automatically above has already gone through playCard here, so the button is
    // told of both the turn and the automatic play.
    m_table.tableAdvice().updateButton(canPlay, autoPlayed);
    if (m_state.isBidsPhase && canPlay)
        m_table.tooltips().auctionTurn(QString(m_state.deal->dealer()));
    m_table.updateClaimButton();
    m_table.forceProcessEvent(!canPlay);
}

// Records a card in the deal, takes its view out of the hand and moves it to the centre. The
// user's own card comes here from playCard before it is sent. A null card only resumes the pump.
void CardPlayController::cardPlayed(const CardPtr& card) {
    if (!card)
        return m_table.resumePump();
    m_table.showTableCenterMessage({});
    m_table.disableClaimButton();
    m_table.postInvertNSEnabled(false);
    setTouchEnabled(false);
    m_userToPlay = false;
    m_table.setProcessEvent(false);
    // The view is looked up before the deal records the card, so a card that is not in the hand
    // closes the table with the deal unchanged.
    HandDisplay* hand = m_table.handOfSeat(card->player());
    CardView* view = hand ? hand->viewForCard(*card) : nullptr;
    if (!view) {
        QVLog::warning(QStringLiteral("Card not found in hand!!!!"));
        m_table.close();
        return;
    }
    // The card is recorded before the count below is read: after the first card the size is 1 and
    // the labels are updated, after the fourth it is 4, the remainder is 0 and they wait.
    m_state.deal->cardPlayedWithValue(card->value(), card->color(), card->player());
    // The counts show from the lead on, not only once a trick is gathered; the card that closes a
    // trick leaves the count to the gathering, which flies the trick into it.
    if (m_table.views().center && m_state.deal->playedCards().size() % 4 != 0)
        m_table.views().center->updateWonLostTrickLabels();
    QVXSoundManager::sharedManager().playACard();
    if (m_state.deal->firstCardPlayed() && !m_state.isViewer)
        m_table.tableVoice().playCardVoice(*card, true);
    m_table.views().playedCards.append(view);
    // The tag follows the order of play: the first view in the list gets 6, the second 7. The view
    // must be appended before its tag is computed, and tagged before the sort below.
    view->setTag(int(m_table.views().playedCards.size() + 5));
    hand->removeCard(*card);
    BoardStacking::sortByTag(m_table.views().board->boardScene());
    BoardStacking::bringToFront(view);
    const TableGeometry::Placement place = m_table.placement().playedCard(card->player());
    const QPointF centre =
        TableSpace::toScene(place.center, m_table.views().board->boardScene()->sceneRect().height());
    view->setAngle(0);
    // Both branches lay the hand out again to close the gap; here the selection is dropped as
    // well, so that the next click is not judged against a suit already used.
    if (m_selectedHand && m_selectedHand->playerNumber() == card->player()) {
        layoutOriginal(m_selectedHand);
        m_selectedHand = nullptr;
    } else {
        layoutOriginal(hand);
    }
    const double time = m_table.seconds(
        CardPlayRules::cardMoveSeconds(view->frontVisible(), m_state.isViewer, m_table.animationSpeed()));
    QPointer<CardPlayController> self(this);
    // keepLateClick ignores clicks on this seat's hand until the card has landed.
    m_flyingSeat = card->player();
    auto done = [self, seat = card->player()] {
        // Cleared only if no other card has started since: when seat 1's card lands after seat 2's
        // has left, the value is 2 and stays.
        if (self && self->m_flyingSeat == seat)
            self->m_flyingSeat = -1;
        // Events were held when the card left the hand and go on only once it has landed; for a
        // viewer or a closed table this completion leaves them alone.
        if (self && !self->m_state.closed && !self->m_state.isViewer)
            self->m_table.setProcessEvent(true);
    };
    // A card seen from the back has to turn over on its way; both moves end in the same
    // completion.
    if (view->frontVisible())
        view->animateMoveTo(centre, place.angle, time, 0, m_table.playedCardScale(), done);
    else
        view->animateTurningAndMoveTo(centre, place.angle, time, 0, m_table.playedCardScale(), done);
}

// For a viewer the flag is left as it is. Opening the gate also queues a kept click, so callers
// may still finish setting their state after this call.
void CardPlayController::setTouchEnabled(bool enabled) {
    if (m_state.isViewer)
        return;
    m_touchesEnabled = enabled;
    // After whatever completion gave the clicks back has run to its end.
    if (enabled && m_lateClick)
        QMetaObject::invokeMethod(this, &CardPlayController::takeLateClick, Qt::QueuedConnection);
}

// Searches by membership, so a view already removed from its hand, such as a played card, gives
// null.
HandDisplay* CardPlayController::handHolding(const CardView* view) const {
    for (HandDisplay* hand : m_table.views().hands)
        if (hand && hand->cards().contains(view))
            return hand;
    return nullptr;
}

// Movement has three sources: the layout of a hand, the cards played to the centre, and the card
// awaiting confirmation.
bool CardPlayController::cardsMoving() const {
    for (const HandDisplay* hand : m_table.views().hands)
        if (hand && hand->animator() && hand->animator()->isRunning())
            return true;
    for (const CardView* view : m_table.views().playedCards)
        if (view->isAnimating())
            return true;
    // The pending card is moved by its own animation and not by its hand's animator, so it needs
    // its own test.
    return m_cardToBeConfirmed && m_cardToBeConfirmed->isAnimating();
}

// Returns true when the click has been dealt with, either kept or dropped, and false when
// cardTouched must judge it. One click is kept at a time: a newer one replaces the older.
bool CardPlayController::keepLateClick(CardView* view, HandDisplay* hand) {
    if (m_state.isViewer || m_state.isBidsPhase || !hand || m_table.needTouchToContinue())
        return false;
    const qint64 seat = hand->player();
    if (!m_state.deal->userCanPlay(m_state.table, seat, m_state.playerID, m_state.isMultiplayer))
        return false;
    if (!m_touchesEnabled) {
        // Only while the cards move: a click while another player thinks chooses nothing. A click
        // on the hand whose card is on its way is the rest of a double click.
        if (cardsMoving() && seat != m_flyingSeat) {
            m_lateClick = view;
            // setCurrentPlayer compares this with the next turn: a click kept for seat 3 is
            // forgotten if seat 1 plays next.
            m_lateSeat = seat;
        }
        return true;
    }
    if (m_table.waitingForTrickCollection()) {
        // A card for the next trick: the finished one goes at once.
        m_lateClick = view;
        m_lateSeat = seat;
        // The click is kept before the trick is collected, so that it is already there when the
        // next turn opens the clicks.
        m_table.collectWaitingTrick();
        return true;
    }
    return false;
}

// Runs from the event queue, so everything is tested again. The early returns down to the test of
// m_userToPlay leave the click in place, and the next opening of the clicks tries it once more.
void CardPlayController::takeLateClick() {
    if (!m_lateClick || m_state.closed || !m_touchesEnabled || m_table.needTouchToContinue())
        return;
    // The card was chosen for the next trick while the last one came in: that one goes at once.
    if (m_table.waitingForTrickCollection()) {
        m_table.collectWaitingTrick();
        return;
    }
    if (!m_userToPlay)
        return;
    CardView* view = m_lateClick;
    // Cleared before use, so that one click plays at most once whatever cardTouched does with it.
    m_lateClick = nullptr;
    const HandDisplay* hand = handHolding(view);
    // Only a card the seat asked for may still play; else the player chooses again.
    if (!hand || !view->card() || hand->player() != m_state.currentPlayer || !view->acceptsClicks() ||
        !m_state.deal->colorCanBePlayed(view->card()->color(), hand->player()))
        return;
    // Goes the way of an ordinary click, so a player who confirms cards still has to confirm this
    // one.
    cardTouched(view);
}

HandDisplay* CardPlayController::selectedHand() const {
    return m_selectedHand;
}

void CardPlayController::forgetSelectedHand() {
    m_selectedHand = nullptr;
}

CardView* CardPlayController::lateClick() const {
    return m_lateClick;
}

CardView* CardPlayController::cardToBeConfirmed() const {
    return m_cardToBeConfirmed;
}

// Returns a hand to its usual layout. The completion is skipped if the controller is gone or the
// table closed, so callers may use their own pointer in it without testing. Without a hand nothing
// happens and the completion is not called.
void CardPlayController::layoutOriginal(HandDisplay* hand, std::function<void()> completion) {
    if (!hand)
        return;
    QPointer<CardPlayController> self(this);
    HandDisplay::Completion done;
    if (completion)
        done = [self, completion = std::move(completion)] {
            if (self && !self->m_state.closed)
                completion();
        };
    hand->updateWithType(hand->originalDisplayType(), false, m_state.isBidsPhase, {}, 0, std::move(done),
                         m_table.animationsEnabled(), m_table.scaleFactor(), m_table.tableRect());
}

// The display type is the suit number plus 2, so suit 1 gives type 3. Clicks open only when the
// cards have come to rest.
void CardPlayController::preselectSuit(HandDisplay* hand, qint64 color) {
    if (!hand)
        return;
    QPointer<CardPlayController> self(this);
    QPointer<HandDisplay> selected(hand);
    hand->updateWithType(
        color + 2, false, m_state.isBidsPhase, {}, 0,
        [self, selected] {
            if (!self || self->m_state.closed)
                return;
            // This only queues a kept click, so the selected hand set on the next line is in place
            // before takeLateClick runs.
            self->setTouchEnabled(true);
            self->m_selectedHand = selected;
            // The tip points at the suit where it has come to rest; a card already chosen needs none.
            if (!self->m_lateClick)
                self->m_table.tooltips().playCard();
        },
        m_table.animationsEnabled(), m_table.scaleFactor(), m_table.tableRect());
}

// A color of -1 stands for the whole hand and plays only if exactly one card is left: with two
// cards nothing happens. Another value plays the last card of that suit, if there is one.
void CardPlayController::playLastCardForHand(HandDisplay* hand, qint64 color) {
    if (!hand)
        return;
    CardView* view = nullptr;
    if (color == -1)
        view = hand->cards().size() == 1 ? hand->cards().first() : nullptr;
    else
        view = hand->lastCardForColor(color);
    if (view && view->card())
        playCard(*view->card());
}

// Early clicks go to keepLateClick first. For the others the situation is gathered into one state,
// CardPlayRules::click chooses the action from it, and the switch carries it out.
void CardPlayController::cardTouched(CardView* view) {
    if (!view || !view->card() || m_state.closed)
        return;
    // The seat is the hand's: the views of a hand may not carry it.
    HandDisplay* hand = handHolding(view);
    if (keepLateClick(view, hand))
        return;
    const qint64 seat = hand ? hand->player() : view->card()->player();
    // The card is rebuilt with the hand's seat, because the rules and the deal below are asked
    // about that seat. Being a copy, it also stays valid when the view leaves the hand.
    const Card card(view->card()->value(), view->card()->color(), seat);
    const PlayerSettings settings = m_table.services().settings();
    CardPlayRules::ClickState state;
    state.touchesEnabled = m_touchesEnabled;
    state.waitingForTrickCollection = m_table.waitingForTrickCollection();
    state.onTableCenter = m_table.tableCenterSceneRect().contains(view->frame().center());
    state.needTouchToContinue = m_table.needTouchToContinue();
    state.isBidsPhase = m_state.isBidsPhase;
    state.somePending = m_cardToBeConfirmed != nullptr;
    state.isPending = m_cardToBeConfirmed == view;
    state.ofCurrentPlayer = card.player() == m_state.currentPlayer;
    state.handSelected = m_selectedHand != nullptr;
    state.ofSelectedHand = m_selectedHand && m_selectedHand == hand;
    state.suitPlayable = m_state.deal->colorCanBePlayed(card.color(), card.player());
    state.cardPlayMode = qint64(settings.cardPlayMode());
    state.alreadyPlayed = m_state.deal->indexOfCard(card) != Deal::kNotFound;
    switch (CardPlayRules::click(state)) {
    case CardPlayRules::Click::Ignore:
        return;
    case CardPlayRules::Click::Collect:
        m_table.collectWaitingTrick();
        return;
    case CardPlayRules::Click::MustBid:
        m_table.showWarning(L(QStringLiteral("PlayerMustBidInSouth")));
        return;
    case CardPlayRules::Click::CancelPending:
        cancelPendingCard(nullptr);
        return;
    case CardPlayRules::Click::ConfirmPending:
        // The card stops being pending and stops shaking before it is played, as the same view now
        // has to move as a played card.
        m_cardToBeConfirmed = nullptr;
        view->stopShake();
        playCard(card);
        return;
    // With confirmation switched on, the first click only brings the card to the centre; a click
    // on that pending card can then play it.
    case CardPlayRules::Click::PlayOrPend:
        if (settings.confirmPlayedCards())
            pendCard(view);
        else
            playCard(card);
        return;
    // This click only puts the selected suit back; choosing another card takes a further click.
    case CardPlayRules::Click::UnselectOther:
        unselectHand();
        return;
    case CardPlayRules::Click::Play:
        playCard(card);
        return;
    case CardPlayRules::Click::SelectSuit:
        // Clicks stay shut until the completion in preselectSuit opens them, so no card can be
        // picked while the hand spreads.
        setTouchEnabled(false);
        m_selectedHand = hand;
        preselectSuit(hand, card.color());
        return;
    case CardPlayRules::Click::WrongSuit: {
        const QString symbol = CardPlayRules::suitSymbol(m_state.deal->requestedColor());
        // A requested suit without a symbol gives no message.
        if (!symbol.isEmpty())
            m_table.showWarning(Localization::format(L(QStringLiteral("TheRequestedColorIs")), {symbol}));
        return;
    }
    case CardPlayRules::Click::WrongPlayer:
        m_table.showWarning(Localization::format(L(QStringLiteral("TheRequestedPlayerIs")),
                                                 {BridgeUtils::fullStringForPlayer(m_state.currentPlayer)}));
        return;
    }
}

// Shows the card at its place in the centre while the deal is told nothing and the hand still
// holds it, so that cancelPendingCard can return it by a plain layout.
void CardPlayController::pendCard(CardView* view) {
    setTouchEnabled(false);
    const Card& card = *view->card();
    const TableGeometry::Placement place = m_table.placement().playedCard(card.player());
    const QPointF centre =
        TableSpace::toScene(place.center, m_table.views().board->boardScene()->sceneRect().height());
    // Set before the move starts, because the completion compares it to find out whether this card
    // is still the one waiting.
    m_cardToBeConfirmed = view;
    BoardStacking::bringToFront(view);
    const double scale = m_table.playedCardScale();
    QPointer<CardPlayController> self(this);
    QPointer<CardView> pending(view);
    const float angle = place.angle;
    view->animateMoveTo(
        centre, angle, m_table.seconds(CardPlayRules::baseSeconds(0.5, m_table.animationSpeed())), 0, scale,
        [self, pending, scale, angle] {
            if (!self || self->m_state.closed || !pending || self->m_cardToBeConfirmed != pending)
                return;
            pending->shakeFromScale(float(scale), angle);
            self->unselectHand();
            // Needed even after unselectHand, which opens nothing when no hand is selected; the
            // player must be able to confirm or cancel the card.
            self->setTouchEnabled(true);
        });
}

// Sends the waiting card back to its hand. With no card waiting it returns at once and the
// completion is not called.
void CardPlayController::cancelPendingCard(std::function<void()> completion) {
    CardView* view = m_cardToBeConfirmed;
    if (!view)
        return;
    view->stopShake();
    HandDisplay* hand = m_table.handOfSeat(view->card()->player());
    setTouchEnabled(false);
    m_cardToBeConfirmed = nullptr;
    QPointer<CardPlayController> self(this);
    layoutOriginal(hand, [self, completion = std::move(completion)] {
        self->setTouchEnabled(true);
        // Queued, so that it runs after the layout has finished its own completion and with clicks
        // already open.
        if (completion)
            QMetaObject::invokeMethod(self, completion, Qt::QueuedConnection);
    });
}

// With no selection nothing changes, not even the gate for clicks. Otherwise the selection is
// dropped at once and clicks return when the cards are back.
void CardPlayController::unselectHand() {
    if (!m_selectedHand)
        return;
    setTouchEnabled(false);
    m_selectedHand = nullptr;
    QPointer<CardPlayController> self(this);
    layoutOriginal(m_table.handOfSeat(m_state.deal->currentPlayer()),
                   [self] { self->setTouchEnabled(true); });
}

// A click on the table beside the cards. The side displays are refreshed even when clicks are
// shut; after that a click undoes one thing, the pending card before the selected suit or bid.
void CardPlayController::tapisTouched() {
    QVLog::info(QStringLiteral("tapisTouched"));
    if (GameSideBarViewController* game = m_table.sideBar())
        game->unzoomBidsInSequence();
    m_table.updateSideAdvisorToLastPlayed();
    // A click that closes a STOP explanation does nothing more.
    const bool explanationOpen = m_table.stopExplanationOpen();
    m_table.hideReglette();
    if (m_state.closed || explanationOpen)
        return;
    if (!m_touchesEnabled)
        return;
    if (m_cardToBeConfirmed) {
        cancelPendingCard(nullptr);
        return;
    }
    if (m_table.needTouchToContinue() || m_table.waitingForTrickCollection())
        return;
    unselectOnClick();
}

void CardPlayController::unselectOnClick() {
    // During the auction the zoomed bid lets go, else its next click would play it.
    if (m_state.isBidsPhase) {
        if (BidItemX* selected = m_table.selectedBid())
            m_table.unSelectBid(selected);
        return;
    }
    unselectHand();
}

// Plays a card for the user: the table shows it first and the message goes out last.
void CardPlayController::playCard(const Card& card) {
    // A click kept earlier must not play a second card after this one.
    m_lateClick = nullptr;
    m_table.tableAdvice().userActed();
    setTouchEnabled(false);
    m_table.disableClaimButton();
    m_state.deal->setStep(m_state.deal->step() + 1);
    cardPlayed(std::make_shared<Card>(card.value(), card.color(), card.player()));
    // cardPlayed closes the table when it cannot find the card in the hand; the card is then not
    // sent.
    if (m_state.closed)
        return;
    if (!m_state.isMultiplayer) {
        if (EventManager* events = m_table.services().events())
            events->setPollingFrequency(EventManager::PollingFrequency::fast);
    }
    if (m_table.views().center)
        m_table.views().center->unfocusAllPlayer(true);
    m_table.sender().playCard(Card::stringForCardWithValue(card.value(), card.color()), 2);
}

} // namespace qv
