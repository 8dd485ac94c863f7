#pragma once

#include "game/TablePlacement.h"
#include "game/TableTooltips.h"
#include "model/Card.h"
#include "model/Contract.h"
#include "model/QVBid.h"
#include "records/RegletteInfo.h"
#include "server/Error.h"

#include <QHash>
#include <QList>
#include <QPointer>

#include <array>
#include <functional>

class QAbstractButton;
class QGraphicsSimpleTextItem;
class QWidget;

namespace qv {

class BidItemX;
class CardView;
class CardViewDelegate;
class GameBidAdvisor;
class GameSideBarContainerViewController;
class GameSideBarViewController;
class GameTableLink;
class GameViewerController;
class HandDisplay;
class MoveSender;
class QVXContractSetViewController;
class StopItemX;
class TableAdvice;
class TableCenterView;
class TableServices;
class TableVoice;
class TapisView;
struct TableState;

// The views on the felt and beside it that the table's roles draw in; the table makes and deletes them.
struct TableViews {
    TapisView* board = nullptr;
    QWidget* right = nullptr;
    TableCenterView* center = nullptr;
    QGraphicsSimpleTextItem* dealNum = nullptr;
    std::array<HandDisplay*, 4> hands{};
    QList<CardView*> playedCards;
    QPointer<GameSideBarContainerViewController> sideTabBar;
    QPointer<QVXContractSetViewController> contractPanel;
};

// What one role of the card table (layout, auction, card play, tricks and claims) asks of the table
// and, through it, of the other roles. The table's state, placement, services and move sender are
// given as they are; the roles never reach each other's members.
class CardTable {
public:
    using AdvisorCache = QHash<QString, std::optional<RegletteInfo>>;

    virtual ~CardTable() = default;

    // ---- What the table is made of ----
    virtual TableState& tableState() = 0;
    virtual TableViews& views() = 0;
    virtual TablePlacement placement() const = 0;
    virtual const TableServices& services() const = 0;
    virtual MoveSender& sender() const = 0;
    // The delegates of the cards and hands, and the table as the side bar and panels know it.
    virtual CardViewDelegate* cardDelegate() = 0;
    virtual GameTableLink* link() = 0;
    virtual bool built() const = 0;
    virtual bool animationsEnabled() const = 0;
    // An animation's length in seconds: none without animations.
    double seconds(double value) const { return animationsEnabled() ? value : 0.0; }
    virtual double animationSpeed() const = 0;
    virtual QWidget* widget() = 0;

    QRectF tableRect() const { return placement().tableRect(); }
    double scaleFactor() const { return placement().scaleFactor(); }
    double playedCardScale() const { return placement().playedCardScale(); }
    QRectF toBoard(const QRectF& tableRectangle) const { return placement().toBoard(tableRectangle); }
    QPointF toBoard(const QPointF& tablePoint) const { return placement().toBoard(tablePoint); }
    virtual qint32 positionOfPlayer(qint64 seat) const = 0;
    virtual HandDisplay* handOfSeat(qint64 seat) const = 0;
    virtual QRectF tableCenterSceneRect() const = 0;
    virtual void showTableCenterMessage(const QString& message) = 0;
    virtual void tableCenterTouched() = 0;

    // ---- The game's events and the table's end ----
    virtual void setProcessEvent(bool process) = 0;
    void resumePump() { setProcessEvent(true); }
    // The events of others keep coming (true) or wait (false) while the user is to play.
    virtual void forceProcessEvent(bool force) = 0;
    virtual void close() = 0;
    virtual void loadNextScreen() = 0;
    virtual void goToNextScreen() = 0;
    virtual bool checkTournamentExpired(const ErrorPtr& error) = 0;

    // ---- Popups ----
    // The handler is what the table waits for: it also runs, once, should the popup go unpressed
    // (another popup takes its place, the window closes it).
    virtual void showInfoPopup(const QString& title, const QString& message, const QString& button,
                               std::function<void()> handler) = 0;
    // On the table's centre; `unanswered` (may be empty) runs once should the popup go unanswered.
    virtual void showChoicePopup(const QString& title, const QString& message, const QString& yes,
                                 const QString& no, std::function<void()> yesHandler,
                                 std::function<void()> noHandler, std::function<void()> unanswered) = 0;
    virtual void showWarning(const QString& message) = 0;
    virtual void postInvertNSEnabled(bool enabled) = 0;

    // ---- Side bar, bid meanings, advice, speech and first-use bubbles ----
    virtual GameSideBarViewController* sideBar() const = 0;
    virtual GameViewerController* viewer() const = 0;
    // Made at its first use.
    virtual GameBidAdvisor& advisor() = 0;
    virtual bool stopExplanationOpen() const = 0;
    virtual void showRegletteForBid(BidItemX* view, quint64 index) = 0;
    virtual void hideReglette() = 0;
    virtual void updateSideAdvisorToLastPlayed() = 0;
    virtual AdvisorCache& advisorCache() = 0;
    virtual TableVoice& tableVoice() = 0;
    virtual TableAdvice& tableAdvice() = 0;
    virtual TableTooltips& tooltips() = 0;

    // ---- Layout ----
    virtual void updateFrames() = 0;
    virtual void startCards() = 0;
    virtual bool showBackForPlayerPosition(qint64 position) const = 0;

    // ---- The user's moves ----
    // On the table at once, then sent.
    virtual void playBid(const QVBid& bid) = 0;
    virtual void playCard(const Card& card) = 0;
    // The deal is over for the user: its counters move on.
    virtual void finishedDeal() = 0;
    virtual void contractSet(const Contract& contract) = 0;
    virtual void contractPanelUnanswered(const DealPtr& deal) = 0;

    // ---- Auction ----
    // The bidding box's calls, and the calls played so far.
    virtual const QList<BidItemX*>& bids() const = 0;
    virtual const QList<BidItemX*>& playedBidsView() const = 0;
    virtual void createBiddingBox() = 0;
    virtual void removeAuctionViews() = 0;
    virtual void deleteBiddingBox() = 0;
    virtual void updateBids() = 0;
    virtual void updatePlayedBidsPositions() = 0;
    virtual BidItemX* selectedBid() const = 0;
    virtual void unSelectBid(BidItemX* view) = 0;
    // A new turn: the user may call again.
    virtual void newBiddingTurn() = 0;
    virtual bool bidHasBeenPlayedForThisTurn() const = 0;

    // ---- Card play ----
    virtual void setTouchEnabled(bool enabled) = 0;
    virtual bool touchesEnabled() const = 0;
    virtual void unselectHand() = 0;
    virtual void forgetSelectedHand() = 0;
    virtual CardView* cardToBeConfirmed() const = 0;
    virtual void cancelPendingCard(std::function<void()> completion) = 0;
    virtual void layoutOriginal(HandDisplay* hand, std::function<void()> completion = {}) = 0;

    // ---- Tricks and claims ----
    virtual void setClaimButton(QAbstractButton* button) = 0;
    virtual void disableClaimButton() = 0;
    virtual void updateClaimButton() = 0;
    virtual bool waitingForTrickCollection() const = 0;
    virtual bool needTouchToContinue() const = 0;
    // The trick waiting on the table is collected now, without its timer.
    virtual void collectWaitingTrick() = 0;
};

} // namespace qv
