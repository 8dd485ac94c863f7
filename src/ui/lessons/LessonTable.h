#pragma once

#include "lessons/LessonGeometry.h"
#include "model/Card.h"
#include "model/Deal.h"
#include "model/QVBid.h"
#include "model/Table.h"
#include "ui/kit/BidItemX.h"
#include "ui/table/CardViewDelegate.h"
#include "ui/table/TableCenterView.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>

#include <array>
#include <functional>

class QGraphicsScene;
class QGraphicsTextItem;

namespace qv {

class CardView;
class HandDisplay;
class TapisView;

// The felt of the lesson player: the table centre with its bidding box, the bids played around
// it, the four hands and the cards of the trick, and the chapter label. It draws what the lesson
// engine has put in the deal and never changes the deal. Geometry is y-up (LessonGeometry) and is
// turned into scene coordinates here only.
class LessonTable : public QObject, public CardViewDelegate {
    Q_OBJECT
public:
    static constexpr int kChapterLabelTag = 22;
    static constexpr double kChapterLineHeight = 22;
    static constexpr int kFirstPlayedCardTag = 500;
    static constexpr int kFirstPlayedBidTag = 1000;
    static constexpr int kSelectedBidTag = 1200;
    static constexpr qint64 kPlayerID = -10;

    struct Hooks {
        // The smaller side of the player's screen drives the scale.
        std::function<double()> screenSide;
        // True while the lesson is fast-forwarded.
        std::function<bool()> replaying;
        // The selected bid clicked again; answers whether it was wrong.
        std::function<bool(const QVBid&)> answerBid;
    };

    LessonTable(TapisView* felt, Hooks hooks, QObject* parent = nullptr);
    ~LessonTable() override;

    // ---- Geometry ----
    double scaleFactor() const;
    // y-up, on the felt.
    QRectF tableRect() const;
    float getBidSize() const;
    double cardOffsetFromTable() const { return getBidSize(); }
    // What North's hand keeps beyond its usual distance: the chapter's title lies between North's
    // calls and his cards.
    double titleRoom() const;
    double playedCardScale() const;
    QRectF toScene(const QRectF& yUp) const;
    QPointF toScene(const QPointF& yUp) const;
    // Stored once the felt has its size.
    void storeSizes();
    float storedBidSize() const { return m_bidSize; }

    // ---- Deal ----
    void reset();
    void setDeal(const DealPtr& deal, const TablePtr& table, const std::array<bool, 4>& faceUp);
    void cardsMoved(bool animated);
    void addTableCenter();
    void updateFrame();
    // Once per page: highlights, hands, stacking.
    void layoutPage();
    void showChapterLabel(const QString& text);

    // ---- Auction ----
    void bidPlayed(const QVBidPtr& bid);
    void addPlayedBids();
    void updatePlayedBidsPositions();
    void updatePlayedBidsPositionsAnimated();
    void updateBidBoxPositions();
    void updateBidsForPlayer(qint64 seat);
    void showBiddingBox(qint64 seat);
    void hideBiddingBox();
    void bidsTakenBack(qint64 count);
    void bidTouched(BidItemX* view);
    void selectBid(BidItemX* view);
    void unSelectBid(BidItemX* view);
    BidItemX* selectedBid() const { return m_selectedBid; }

    // ---- Play ----
    void startCards(bool animated);
    void updateForCards();
    void cardPlayed(const CardPtr& card, bool animated);
    void collectLinTrick();
    void cardsTakenBack();
    void updatePlayedCardsPosition();
    void setCurrentPlayer(qint64 seat);
    void facesShown(const std::array<bool, 4>& faceUp);
    void highlightCard(const Card& card, bool on);
    void highlightSuit(qint64 suit, qint64 seat, bool on);
    void cardTouched(CardView* cardView) override;

    // ---- Views ----
    TableCenterView* tableCenterView() const { return m_center; }
    const QList<BidItemX*>& bids() const { return m_bids; }
    const QList<BidItemX*>& playedBidsView() const { return m_playedBids; }
    const QList<CardView*>& playedCards() const { return m_playedCards; }
    HandDisplay* hand(qint64 position) const;
    QGraphicsTextItem* chapterLabel() const { return m_chapterLabel; }
    const std::array<float, 4>& playedBidsOffsets() const { return m_offsets; }
    DealPtr deal() const { return m_deal; }

private:
    bool replaying() const { return m_hooks.replaying && m_hooks.replaying(); }
    bool auction() const { return m_deal && m_deal->isBidsorEndBids(); }
    double speed() const;
    QGraphicsScene* scene() const;
    BidItemX* makeBid(const QVBid& bid, float side, bool largePass = false, bool inBox = false);
    LessonGeometry::Placement placementForPlayedBid(qint64 index) const;
    void computeOffsets();
    void relayHands(bool animated);
    void relayHand(HandDisplay* hand, bool animated);
    void placeChapterLabel();
    void sortFelt();
    void tintHighlights();
    void tagPlayedBid(BidItemX* view);

    QPointer<TapisView> m_felt;
    Hooks m_hooks;
    DealPtr m_deal;
    TablePtr m_table;
    QPointer<TableCenterView> m_center;
    QList<BidItemX*> m_bids;
    QList<BidItemX*> m_playedBids;
    QList<CardView*> m_playedCards;
    std::array<HandDisplay*, 4> m_hands{};
    QPointer<BidItemX> m_selectedBid;
    std::array<float, 4> m_offsets{};
    QGraphicsTextItem* m_chapterLabel = nullptr;
    float m_bidSize = 0;
    bool m_sizesStored = false;
};

} // namespace qv
