#pragma once

#include "model/Card.h"
#include "model/Deal.h"
#include "model/Table.h"
#include "ui/table/HandLayout.h"

#include <QGraphicsScene>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSizeF>

#include <functional>

class QGraphicsItem;
class QGraphicsRectItem;

namespace qv {

class CardView;
class CardViewDelegate;
class GameTableLink;
class HandAnimator;

// The card views of one seat on a board scene, with their layouts. The views are top-level items
// of the scene; the hand keeps them in hand order (spades, hearts, clubs, diamonds, each from the
// ace down). Layout rectangles are in the table's y-up space.
class HandDisplay : public QObject {
    Q_OBJECT
public:
    using Completion = std::function<void()>;

    // Without a scene the views and the focus item go nowhere and layouts see a zero board.
    explicit HandDisplay(QGraphicsScene* parentView = nullptr, CardViewDelegate* cardDelegate = nullptr,
                         GameTableLink* gameViewController = nullptr, QObject* parent = nullptr);
    ~HandDisplay() override;

    // The cards' texts, each followed by a space.
    QString description() const;

    // A seat outside 0..3 or a deal without that hand gives an empty hand.
    void createCardsForPlayer(qint64 player, qint64 position, const TablePtr& table, const DealPtr& deal,
                              qint64 myPlayerId, bool invertDead, bool showBack);
    void removeAllCards();
    // Takes the last view of that suit and rank out of the hand; it stays on the board.
    void removeCard(const Card& card);
    // Gives a view on the board back to the hand, in hand order and in front.
    void addCardView(CardView* view);
    CardView* viewForCard(const Card& card) const;
    CardView* lastCardForColor(qint64 color) const;
    qint64 cardNumInColor(qint64 color) const { return numberOfCardForColor(color); }
    qint64 numberOfCardForColor(qint64 color) const;
    qint64 maxNumberOfCardsInColor() const;
    void showAllCardsFront();
    void showAllCardsBack();
    bool hasHighlightedCards() const;
    // Darkens all but the highlighted cards; with none highlighted, all or none by darken.
    void updateAllCardsHighlight(bool darken);

    // Game table types 0..6; a type above 6 (or below 0) only records the type.
    void updateWithType(qint64 type, bool cardFlip, bool isBids, const QSizeF& offset, float delay,
                        Completion completion, bool animated, double scaleFactor,
                        const QRectF& tableCenterRect);
    void updateFrames(bool isBids, const QSizeF& offset, double scaleFactor, const QRectF& tableCenterRect);
    void updateForLin(bool cardFlip, double offsetFromTable, const QRectF& tableRect,
                      QGraphicsItem* aboveView, Completion completion, bool animated, double scaleFactor);
    void updateForComment(Completion completion, const CardPtr& lead);

    // The inputs of a layout as the hand reads them now; the views' states are written to cards.
    HandLayout::Input layoutInput(QVarLengthArray<HandLayout::Card, 13>& cards) const;

    const QList<CardView*>& cards() const { return m_cards; }
    void setCards(const QList<CardView*>& cards) { m_cards = cards; }
    DealPtr deal() const { return m_deal; }
    void setDeal(const DealPtr& deal) { m_deal = deal; }
    qint64 player() const { return m_player; }
    qint64 playerPosition() const { return m_playerPosition; }
    qint64 playerNumber() const { return m_playerNumber; }
    qint64 displayType() const { return m_displayType; }
    qint64 originalDisplayType() const { return m_originalDisplayType; }
    void setOriginalDisplayType(qint64 type) { m_originalDisplayType = type; }
    bool cardsVisible() const { return m_cardsVisible; }
    QSizeF cardSize() const { return m_cardSize; }
    GameTableLink* gameViewController() const { return m_gameTable; }
    void setGameViewController(GameTableLink* gameTable) { m_gameTable = gameTable; }
    // An invisible item the layouts frame over the hand: the anchor of tooltips.
    QGraphicsRectItem* focusView() const;
    QGraphicsScene* parentView() const { return m_parentView; }
    CardViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(CardViewDelegate* delegate) { m_delegate = delegate; }
    bool inShowClaim() const { return m_inShowClaim; }
    void setInShowClaim(bool inShowClaim) { m_inShowClaim = inShowClaim; }
    qint64 displayedSide() const { return 0; }
    HandAnimator* animator() const { return m_animator; }

private:
    QRectF board() const;
    bool fanKeepsNaturalOrder() const;
    void apply(const HandLayout::Result& layout, double seconds, Completion completion);
    double layoutSeconds(bool animated) const;

    QList<CardView*> m_cards;
    DealPtr m_deal;
    qint64 m_player = 0;
    qint64 m_playerPosition = 0;
    qint64 m_playerNumber = 0;
    qint64 m_displayType = 0;
    qint64 m_originalDisplayType = -1;
    bool m_cardsVisible = false;
    QSizeF m_cardSize;
    QPointer<QGraphicsScene> m_parentView;
    CardViewDelegate* m_delegate = nullptr;
    GameTableLink* m_gameTable = nullptr;
    QGraphicsRectItem* m_focusView = nullptr;
    bool m_ownsFocusView = false;
    bool m_inShowClaim = false;
    HandAnimator* m_animator = nullptr;
};

} // namespace qv
