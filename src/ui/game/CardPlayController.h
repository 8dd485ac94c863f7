#pragma once

#include "model/Card.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace qv {

class CardView;
class CardTable;
class HandDisplay;
struct TableState;

// The card play: the seat to play, clicks on the cards and the felt, the card waiting for its confirmation
// and the forced plays.
class CardPlayController : public QObject {
    Q_OBJECT
public:
    CardPlayController(CardTable& table, TableState& state, QObject* parent = nullptr);

    void setCurrentPlayer(qint64 seat);
    void cardPlayed(const CardPtr& card);
    void setTouchEnabled(bool enabled);
    HandDisplay* selectedHand() const;
    CardView* cardToBeConfirmed() const;
    void layoutOriginal(HandDisplay* hand, std::function<void()> completion = {});
    void preselectSuit(HandDisplay* hand, qint64 color);
    void playLastCardForHand(HandDisplay* hand, qint64 color);
    void cardTouched(CardView* view);
    void pendCard(CardView* view);
    void cancelPendingCard(std::function<void()> completion);
    void unselectHand();
    void tapisTouched();
    void unselectOnClick();
    void playCard(const Card& card);
    bool touchesEnabled() const { return m_touchesEnabled; }
    // The trick went: no hand stays chosen.
    void forgetSelectedHand();
    // The card clicked while the table could not take it, played once the hand is asked for.
    CardView* lateClick() const;

private:
    HandDisplay* handHolding(const CardView* view) const;
    bool cardsMoving() const;
    bool keepLateClick(CardView* view, HandDisplay* hand);
    void takeLateClick();

    bool m_touchesEnabled = false;
    // The user is asked for a card (not yet played) at the seat to play.
    bool m_userToPlay = false;
    QPointer<CardView> m_lateClick;
    qint64 m_lateSeat = -1;
    // The seat whose card is on its way to the table, -1 for none.
    qint64 m_flyingSeat = -1;
    QPointer<CardView> m_cardToBeConfirmed;
    QPointer<HandDisplay> m_selectedHand;
    CardTable& m_table;
    TableState& m_state;
};

} // namespace qv
