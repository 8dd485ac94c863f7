/*
 * Holds the state, views and services of one deal at the table in a single object and passes most
 * of the work on them to helpers for layout, auction, card play, tricks and claims, deal end and
 * move sending. Game events, card clicks and side bar requests come in through the public
 * interfaces, and the one-line methods forward them to the helper concerned. The privately
 * inherited CardTable is the way back: a helper such as GameViewerController holds a CardTable
 * reference and reaches the same m_state, m_views and m_services through it. The forwarding
 * methods dereference their helper without a test, so they may be called only once the helpers
 * exist.
 */
#pragma once

#include "game/DealEndRules.h"
#include "game/GameEventHandler.h"
#include "game/GameEventPump.h"
#include "game/TableGeometry.h"
#include "game/TablePlacement.h"
#include "game/TableState.h"
#include "game/TableTooltips.h"
#include "platform/NotificationCenter.h"
#include "records/AuthorComments.h"
#include "records/RegletteInfo.h"
#include "results/ReplayRestart.h"
#include "server/Error.h"
#include "session/SessionWindow.h"
#include "ui/game/AuctionController.h"
#include "ui/game/CardPlayController.h"
#include "ui/game/CardTable.h"
#include "ui/game/DealEndNavigator.h"
#include "ui/game/MoveSender.h"
#include "ui/game/TableLayout.h"
#include "ui/game/TableServices.h"
#include "ui/game/TrickClaimController.h"
#include "ui/shell/QVXViewController.h"
#include "ui/table/CardViewDelegate.h"
#include "ui/table/GameTableLink.h"
#include "ui/table/QVXBidAdvisorViewController.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QTimer>

#include <array>
#include <functional>

class QAbstractButton;
class QGraphicsSimpleTextItem;

namespace qv {

// The types that appear below do so only as pointers or references, so a declaration is enough
// here; a source file that calls into one of them has to include its header itself.
class BidItemX;
class GameTableActions;
class TableAdvice;
class TableVoice;
class GameBidAdvisor;
class GameSideBarContainerViewController;
class GameViewerController;
class GameSideBarViewController;
class QVXContractSetViewController;
class StaleClickGuard;
class CardView;
class HandDisplay;
class StopItemX;
class TableCenterView;
class TapisView;

// The screen of one deal at the card table: the felt with the four hands and the table centre,
// the side bar area at the right, the start of the deal and the game-event pump.
class GameViewControllerX : public QVXViewController,
                            public GameEventHandler,
                            public GameTableLink,
                            public CardViewDelegate,
                            public ReplayRestart,
                            private CardTable,
                            private MoveSender::Table,
                            private DealEndNavigator::Table {
    Q_OBJECT
public:
    // screenClass() returns this same string, so the name is written in one place. Being inline,
    // the static has one definition however many source files include the header.
    static inline const QString kScreenClass = QStringLiteral("GameViewControllerX");

    using Starter = TableServices::Starter;
    using InfoPopup = TableServices::InfoPopup;
    using ChoicePopup = TableServices::ChoicePopup;
    using ContractPanel = TableServices::ContractPanel;
    using ClaimPopup = TableServices::ClaimPopup;

    // The session and window the table plays in are given by whoever opens it.
    explicit GameViewControllerX(TableServices services, QWidget* parent = nullptr);
    ~GameViewControllerX() override;

    static GameViewControllerX* fromSetup(const GameTableSetup& setup, TableServices services);
    // ScreenFactory learns the class name; each table it makes plays in the services given then.
    static void registerScreen(std::function<TableServices()> services);

    QString screenClass() const override { return kScreenClass; }
    QWidget* boardView() const override;
    // A Qt layout starts from this size and does not go below minimumSizeHint(), unless an
    // explicit minimum size or an Ignored size policy overrides the hint.
    QSize sizeHint() const override { return {1280, 800}; }
    QSize minimumSizeHint() const override { return {800, 600}; }

    void viewDidAppear() override;
    void viewWillDisappear() override;

    // ---- Opening properties ----
    void setSetup(const GameTableSetup& setup);
    // Gives a reference into m_state, not a snapshot: it shows whatever the state holds when it is
    // read and ends with the table. Copy the pointer to keep hold of the tournament.
    const TournamentPtr& tournament() const override { return m_state.tournament; }
    std::optional<QString> gameID() const override { return m_state.gameID; }
    qint64 startedConventionProfile() const { return m_state.startedConventionProfile; }
    // The author of a commented tournament's deal: its count moves on at the tournament's end.
    void setAuthor(AuthorCommentsPtr author) { m_state.author = std::move(author); }

    // ---- GameTableLink ----
    bool isViewer() const override { return m_state.isViewer; }
    bool displaySouthInLine() const override { return m_state.displaySouthInLine; }
    double playedBidSize() const override;
    DealPtr deal() const override { return m_state.deal; }
    TablePtr table() const override { return m_state.table; }
    // The playerID() with two arguments further down is a different thing: it belongs to
    // GameEventHandler and reports a player's change of state.
    qint64 playerID() const override { return m_state.playerID; }
    bool invertDead() const override { return m_state.invertDead; }
    // Falls back to the deal in play when no viewed deal is set, so a result that isn't null does
    // not prove that a game is being viewed. Code that needs to know must look at viewerDeal in
    // the state itself, as GameViewerController::start() does.
    DealPtr viewerDeal() const override { return m_state.viewerDeal ? m_state.viewerDeal : m_state.deal; }
    // A viewed game shows the score, tricks and result of the row it was opened from.
    qint64 Lev() const override {
        // Three sources in falling order: the row's own count, the viewed deal's tricks, then the
        // running count of the table. With viewerLev at 9 and a viewed deal of 8 tricks the answer
        // is 9; with neither set it is m_state.lev. The null test on the viewed deal has to stay
        // inside the argument, because value_or() has its argument evaluated even when the
        // optional holds a value.
        return m_state.viewerLev.value_or(m_state.viewerDeal ? m_state.viewerDeal->nbTricks() : m_state.lev);
    }
    qint64 score() const override {
        // Same order as Lev(), but the last resort is 0 and not a running value: with no viewed
        // row and no viewed deal the score is 0, whatever has been played so far.
        return m_state.viewerScore.value_or(m_state.viewerDeal ? m_state.viewerDeal->score() : 0);
    }
    // An empty optional means that no result was set, which is not the same as a result of 0; keep
    // the two apart when displaying it.
    std::optional<double> tournamentViewResult() const override { return m_state.viewerResult; }
    qint64 viewedPlayerID() const override;
    QString viewedPlayerPseudo() const override;
    bool viewedPlayerHasAvatar() const override;
    // This and advisorCache() give the same object, once as a pointer and once as a reference, so
    // an entry stored through one is seen through the other. The cache is a plain member, so
    // neither may be kept beyond the life of the table.
    AdvisorCache* getCache() override { return &m_advisorCache; }
    AdvisorCache& advisorCache() override { return m_advisorCache; }
    QString duelOpponentPseudo() const override;
    // The side bar's Chat tab talks with the partner of a game played with one.
    std::optional<qint64> partnerPlayerID() const override {
        // No partner gives an empty optional, not an id of 0 that could be taken for a player. The
        // optional type is spelled out because qint64 and std::nullopt have no common type for the
        // conditional operator.
        return m_state.partnerPlayer ? std::optional<qint64>(m_state.partnerPlayer->playerID())
                                     : std::nullopt;
    }

    // ---- Finished deal and bid meanings ----
    GameViewerController* viewer() const override { return m_viewer; }
    // Starts out null, as the pointer behind viewer() does, so test it before use.
    GameBidAdvisor* bidAdvisor() const { return m_bidAdvisor; }
    // The index is the place of the call in the deal's auction, counted from 0: the viewer's
    // overview passes the position in playedBids(), so the third call made arrives as 2.
    void showRegletteForBid(BidItemX* view, quint64 index) override;
    void hideReglette() override;
    void updateSideAdvisorToLastPlayed() override;

    // ---- Point of view and screen ----
    qint32 playerOnTable() const { return m_state.playerOnTable; }
    bool isMultiplayer() const { return m_state.isMultiplayer; }
    bool isBidsPhase() const { return m_state.isBidsPhase; }
    // A fixed answer: nothing in the state can turn this table into a trial.
    bool isTrial() const override { return false; }
    qint64 nbPlayedDeals() const { return m_state.nbPlayedDeals; }
    qint64 currentPlayer() const { return m_state.currentPlayer; }
    bool miniaturized() const { return m_miniaturized; }
    bool openedDealReport() const { return m_openedDealReport; }
    void setOpenedDealReport(bool opened) override { m_openedDealReport = opened; }
    void reportDeal(const DealPtr& deal, qint64 nbTricks) override;
    qint64 southDisplayType() const { return m_layout->southDisplayType(); }
    // Indexed by place on the screen, not by seat: the viewer's overview takes entry 1 as the hand
    // at the right of the felt and entry 3 as the one at the left. Entries can be null. To start
    // from a seat use handOfSeat().
    const std::array<HandDisplay*, 4>& playersHand() const { return m_views.hands; }
    TapisView* getTapisView() const { return m_views.board; }
    QWidget* rightView() const { return m_views.right; }
    TableCenterView* tableCenterView() const { return m_views.center; }
    // The live list. The viewer appends to it, takes cards out of it and clears it during its
    // steps, so copy the list before a loop whose body may change it, as GameViewerController
    // does.
    const QList<CardView*>& playedCards() const { return m_views.playedCards; }
    // Callers must be ready for null: the viewer tests the result before it asks the hand for a
    // card or gives one back.
    HandDisplay* handOfSeat(qint64 seat) const override;
    // What the table knows of its deal and the moment of the game, for its viewer.
    const TableState& state() const { return m_state; }
    // The session and window the table works with.
    const TableServices& services() const override { return m_services; }
    GameEventPump* pump() const { return m_pump; }

    // ---- Start and events ----
    void startGame();
    void doStartGame(bool sendConvention);
    void setProcessEvent(bool process) override;
    void gameStarted();
    bool playerIsUser(qint64 seat) const;
    // Closes the table: the window goes back to the main screen.
    void close() override;

    // ---- Window and settings ----
    void windowDidResize() { return m_layout->windowDidResize(); }
    void windowWillMiniaturize() { m_miniaturized = true; }
    void contrastChanged(const Notification& notification) { return m_layout->contrastChanged(notification); }
    void settingsChanged() { return m_layout->settingsChanged(); }

    // ---- Layout ----
    void createSideBar() { return m_layout->createSideBar(); }
    void createSideBarContent() { return m_layout->createSideBarContent(); }
    GameSideBarContainerViewController* sideTabBarController() const;
    GameSideBarViewController* sideBar() const override;
    void updateSideBarFrame() { return m_layout->updateSideBarFrame(); }
    void addTableCenter() { return m_layout->addTableCenter(); }
    void updateDealNum() { return m_layout->updateDealNum(); }
    void updateFrames() override { return m_layout->updateFrames(); }
    // CardTable is inherited privately, so this wrapper is what lets users of the class ask for
    // the rectangle. The CardTable:: prefix must stay: without it the call would find this same
    // method and recurse without end. The rectangle is in table space with y up, so its top() is
    // the lower edge.
    QRectF tableRect() const { return CardTable::tableRect(); }
    // Where the things of this table go on its felt now.
    TablePlacement placement() const override;
    // Needs the CardTable:: prefix for the same reason as tableRect(); playedCardScale() does too.
    double scaleFactor() const { return CardTable::scaleFactor(); }

    // ---- GameEventHandler ----
    void playerID(qint64 playerID, qint32 stateChangedTo) override;
    void playerLeftGame(qint64 playerID) override;
    // Passed on as received, like the other one-line events here: the table adds no check or
    // conversion, so the helper has to cope with any seat or trick number that an event can carry.
    void spreadAcceptedByPlayer(qint64 seat) override { return m_tricks->spreadAcceptedByPlayer(seat); }
    void receivedAdvice(const QString& advice) override;
    void gameClaimedByPlayer(qint64 seat, qint64 numTrick) override {
        return m_tricks->gameClaimedByPlayer(seat, numTrick);
    }
    void setCurrentPlayer(qint64 seat) override { return m_cardPlay->setCurrentPlayer(seat); }
    void gameEngineError() override;
    void bidPlayed(const QVBidPtr& bid) override { return m_auction->bidPlayed(bid); }
    void cardPlayed(const CardPtr& card) override { return m_cardPlay->cardPlayed(card); }
    void contractSet(const Contract& contract) override { return m_auction->contractSet(contract); }
    void contractPanelUnanswered(const DealPtr& deal) override { m_auction->contractPanelUnanswered(deal); }
    void endTrick(qint64 winner) override { return m_tricks->endTrick(winner); }
    void endGame(qint64 score) override { return m_dealEnd->endGame(score); }
    void tournamentFinished() override { return m_dealEnd->tournamentFinished(); }
    void spreadClaimedByPlayer(qint64 seat) override { return m_tricks->spreadClaimedByPlayer(seat); }

    // ---- CardViewDelegate ----
    void cardTouched(CardView* cardView) override { return m_cardPlay->cardTouched(cardView); }

    // ---- Auction ----
    // The user's call for the seat to bid: on the table at once, then sent.
    void playBid(const QVBid& bid) override { return m_auction->playBid(bid); }
    void endBids(const Contract& contract) override { return m_auction->endBids(contract); }
    void startCards() override { return m_layout->startCards(); }
    bool showBackForPlayerPosition(qint64 position) const override {
        return m_layout->showBackForPlayerPosition(position);
    }
    bool contractDisplayed() const { return m_state.contractDisplayed; }
    bool bidHasBeenPlayedForThisTurn() const override { return m_auction->bidHasBeenPlayedForThisTurn(); }
    float getBidSize() const { return m_auction->getBidSize(); }
    void updateBids() override { return m_auction->updateBids(); }
    void updateBidsForPlayer(qint64 seat) { return m_auction->updateBidsForPlayer(seat); }
    void bidTouched(BidItemX* view) { return m_auction->bidTouched(view); }
    void selectBid(BidItemX* view) { return m_auction->selectBid(view); }
    void unSelectBid(BidItemX* view) override { return m_auction->unSelectBid(view); }
    void stopTouched(StopItemX* flag) { return m_auction->stopTouched(flag); }
    void updatePlayedBidsPositions() override { return m_auction->updatePlayedBidsPositions(); }
    void updateStopsAndAlerts() { return m_auction->updateStopsAndAlerts(); }
    BidItemX* lastBidFromPlayer(qint64 seat) const { return m_auction->lastBidFromPlayer(seat); }
    // This list and the played one below come back by reference, so the caller watches the auction
    // change and has no copy of a given moment.
    const QList<BidItemX*>& bids() const override { return m_auction->bids(); }
    const QList<BidItemX*>& playedBidsView() const override { return m_auction->playedBidsView(); }
    BidItemX* selectedBid() const override { return m_auction->selectedBid(); }
    const std::array<StopItemX*, 4>& stopViews() const { return m_auction->stopViews(); }
    const std::array<StopItemX*, 4>& alertViews() const { return m_auction->alertViews(); }

    // ---- Card play ----
    void setTouchEnabled(bool enabled) override { return m_cardPlay->setTouchEnabled(enabled); }
    bool touchesEnabled() const override { return m_cardPlay->touchesEnabled(); }
    void tapisTouched() { return m_cardPlay->tapisTouched(); }
    // The completion is taken by value and moved on to the helper, so it is used up here; code
    // added after the call could not run it again.
    void cancelPendingCard(std::function<void()> completion) override {
        return m_cardPlay->cancelPendingCard(std::move(completion));
    }
    void unselectHand() override { return m_cardPlay->unselectHand(); }
    void playCard(const Card& card) override { return m_cardPlay->playCard(card); }
    void playLastCardForHand(HandDisplay* hand, qint64 color) {
        return m_cardPlay->playLastCardForHand(hand, color);
    }
    double playedCardScale() const { return CardTable::playedCardScale(); }
    qint32 positionOfPlayer(qint64 seat) const override;
    HandDisplay* selectedHand() const { return m_cardPlay->selectedHand(); }
    CardView* cardToBeConfirmed() const override { return m_cardPlay->cardToBeConfirmed(); }
    CardView* lateClick() const { return m_cardPlay->lateClick(); }

    // ---- Tricks and claims ----
    void collectTrick() { return m_tricks->collectTrick(); }
    void collectTrickByPlayer(qint64 winner) { return m_tricks->collectTrickByPlayer(winner); }
    bool waitingForTrickCollection() const override { return m_tricks->waitingForTrickCollection(); }
    qint64 currentTrickWinner() const { return m_tricks->currentTrickWinner(); }
    bool collectionPromptShown() const { return m_tricks->collectionPromptShown(); }
    // The const reference lets a caller read isActive() or remainingTime(), but start() and stop()
    // are not const and so stay out of reach from outside.
    const QTimer& collectionTimer() const { return m_tricks->collectionTimer(); }
    void updateClaimButton() override { return m_tricks->updateClaimButton(); }
    bool claimIsEnabled(bool canPlay) const { return m_tricks->claimIsEnabled(canPlay); }
    bool claimButtonEnabled() const { return m_tricks->claimButtonEnabled(); }
    // The side bar's claim button, when there is one.
    void setClaimButton(QAbstractButton* button) override { return m_tricks->setClaimButton(button); }
    void claimButtonClicked() { return m_tricks->claimButtonClicked(); }
    void claimTricks(qint64 numTricks) { return m_tricks->claimTricks(numTricks); }
    void convertClaimIntoReport() { return m_tricks->convertClaimIntoReport(); }
    bool claimIsReport() const { return m_tricks->claimIsReport(); }
    void showAllCards() { return m_tricks->showAllCards(); }
    void touchedAfterClaim() { return m_tricks->touchedAfterClaim(); }
    bool needTouchToContinue() const override { return m_tricks->needTouchToContinue(); }

    // ---- End of the deal ----
    void finishedDeal() override { return m_dealEnd->finishedDeal(); }
    void tableCenterTouched() override;
    void goToNextScreen() override { return m_dealEnd->goToNextScreen(); }
    void loadNextScreen() override { return m_dealEnd->loadNextScreen(); }
    bool checkTournamentExpired(const ErrorPtr& error) override {
        return m_dealEnd->checkTournamentExpired(error);
    }
    // Where the user's moves go out.
    MoveSender& sender() const override { return *m_sender; }
    // The words in the middle of the table ("PLAY_SOUTH"); empty when none.
    QString tableCenterMessage() const;

    // ---- Withdrawal, replay, advice, speech and first-use bubbles ----
    void forfaitDeal() override;
    void forfaitTournoi() override;
    void replayDeal() override;
    void restartReplay() override;
    void restartDeal() override;
    GameTableActions* actions() const { return m_actions; }
    void restartReplay(QObject* sender, std::function<void()> onAccept,
                       std::function<void()> onCancel) override;
    TableAdvice* advice() const { return m_advice; }
    TableVoice* voice() const { return m_voice; }
    TableTooltips& tooltips() override { return m_tooltips; }
    const DuelHistoryPtr& duelHistory() const { return m_state.duelHistory; }
    const QVPlayerLightPtr& partnerPlayer() const { return m_state.partnerPlayer; }
    void setNbPlayedDeals(qint64 n) { m_state.nbPlayedDeals = n; }

    // ---- Injection for tests ----
    void setStarter(Starter starter) { m_services.start = std::move(starter); }
    // Like its neighbours, replaces one entry in the TableServices value that this table holds.
    // The new function is used from the next popup on; a popup that is already open is not
    // affected.
    void setInfoPopup(InfoPopup popup) { m_services.infoPopup = std::move(popup); }
    void setChoicePopup(ChoicePopup popup) { m_services.choicePopup = std::move(popup); }
    void setContractPanel(ContractPanel panel) { m_services.contractPanel = std::move(panel); }
    void setClaimPopup(ClaimPopup popup) { m_services.claimPopup = std::move(popup); }
    void setPumpInterval(int milliseconds);
    // Without animations the hands take their places at once.
    void setAnimationsEnabled(bool enabled) { m_animationsEnabled = enabled; }
    // The viewer turns its durations into 0 when this is false, so its fades and moves end without
    // running time while their callbacks still follow.
    bool animationsEnabled() const override { return m_animationsEnabled; }

protected:
    void initView() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildTable();
    void teardown();
    void subscribeWindow();
    void subscribeTable();
    void unsubscribeTable();
    void createHands() { return m_layout->createHands(); }
    void fillHands() { return m_layout->fillHands(); }
    void layoutHands(bool animated) { return m_layout->layoutHands(animated); }
    void redrawTrickInProgress() { return m_layout->redrawTrickInProgress(); }
    void eventsReceived(const Notification& notification);
    // Private here but still callable through the base interface that declares it, since C++
    // checks access on the type the caller sees. Helpers holding such a reference can therefore
    // use these overrides while users of this class cannot.
    void showInfoPopup(const QString& title, const QString& message, const QString& button,
                       std::function<void()> handler) override;
    void holdEvents() override;
    void showClaimedDeal() override;
    QObject* tableObject() override { return this; }
    void createBiddingBox() override { return m_auction->createBiddingBox(); }
    void removeAuctionViews() override { return m_auction->removeAuctionViews(); }
    void deleteBiddingBox() override { return m_auction->deleteBiddingBox(); }
    void newBiddingTurn() override { return m_auction->newTurn(); }
    void removeFlags(qint64 seat) { return m_auction->removeFlags(seat); }
    StopItemX* addFlag(const QVBid& bid, qint64 index, bool alert) {
        return m_auction->addFlag(bid, index, alert);
    }
    TableGeometry::BidRowFrame bidRowFrame() const { return m_auction->bidRowFrame(); }
    TableGeometry::Placement playedBidPlacement(qint64 index, bool flag) const {
        return m_auction->playedBidPlacement(index, flag);
    }
    // Takes three outcomes, not two: unanswered is kept apart from noHandler, so a popup that goes
    // away without a choice need not count as a refusal.
    void showChoicePopup(const QString& title, const QString& message, const QString& yes, const QString& no,
                         std::function<void()> yesHandler, std::function<void()> noHandler,
                         std::function<void()> unanswered) override;
    void showWarning(const QString& message) override;
    void showTableCenterMessage(const QString& message) override;
    void showCollectionRequired(bool show, bool centred) {
        return m_tricks->showCollectionRequired(show, centred);
    }
    void preselectSuit(HandDisplay* hand, qint64 color) { return m_cardPlay->preselectSuit(hand, color); }
    void unselectOnClick() { return m_cardPlay->unselectOnClick(); }
    void applySettingsChange(bool invert, bool inLine, qint64 asked) {
        return m_layout->applySettingsChange(invert, inLine, asked);
    }
    HandDisplay* recreateHand(qint64 seat, qint64 position, bool back) {
        return m_layout->recreateHand(seat, position, back);
    }
    void pendCard(CardView* view) { return m_cardPlay->pendCard(view); }
    // The default completion is an empty std::function, and calling an empty one throws, so it
    // must be tested first. Default arguments come from the type the caller sees: a call through a
    // base reference uses the base's default and not this one.
    void layoutOriginal(HandDisplay* hand, std::function<void()> completion = {}) override;
    void postInvertNSEnabled(bool enabled) override;
    void setClaimChoicesEnabled(bool enabled) { return m_tricks->setClaimChoicesEnabled(enabled); }
    void showError(const ErrorPtr& error) override;
    void stopTimersAndAnimations() override;
    void openNextScreen() { return m_dealEnd->openNextScreen(); }
    double animationSpeed() const override;
    QRectF tableCenterSceneRect() const override;
    // ---- CardTable ----
    TableViews& views() override { return m_views; }
    // Gives helpers write access to the very state that the public state() shows read-only. A
    // change made through it is seen at once by the accessors above.
    TableState& tableState() override { return m_state; }
    // The viewer gives this delegate to the cards it creates, so clicks on them arrive at
    // cardTouched() like those on cards dealt by the table.
    CardViewDelegate* cardDelegate() override { return this; }
    // The same object seen through its other interface. A helper that was given only a CardTable
    // asks here for the deal, the table, the player or invertDead().
    GameTableLink* link() override { return this; }
    bool built() const override { return m_built; }
    QWidget* widget() override { return this; }
    void forceProcessEvent(bool force) override;
    GameBidAdvisor& advisor() override;
    bool stopExplanationOpen() const override;
    // Both this and tableAdvice() dereference a pointer that starts out null, so a helper may call
    // them only after the voice and the advice have been made.
    TableVoice& tableVoice() override { return *m_voice; }
    TableAdvice& tableAdvice() override { return *m_advice; }
    void forgetSelectedHand() override { return m_cardPlay->forgetSelectedHand(); }
    void disableClaimButton() override { return m_tricks->disableClaimButton(); }
    void collectWaitingTrick() override { return m_tricks->collectWaitingTrick(); }
    QString dealNumText() const { return m_layout->dealNumText(); }
    void placeDealNum() { return m_layout->placeDealNum(); }

    // Declared ahead of the helpers on purpose worth keeping: members are destroyed in reverse
    // order, so the state, the services and the views are still alive while the helpers'
    // destructors run.
    TableState m_state;
    TableServices m_services;

    bool m_miniaturized = false;
    bool m_openedDealReport = false;
    // Starts false and is what built() tells the helpers, so that they can find out whether the
    // views are there to work on.
    bool m_built = false;
    // The table comes up where the user was just clicking, Quit under the pointer.
    StaleClickGuard* m_clickGuard = nullptr;

    // One set of view pointers for the table and its helpers. The viewer reads them anew in each
    // method and keeps no copies of the board or centre pointers, so a view that is replaced must
    // be replaced here and nowhere else; one that is deleted must not be left behind here.
    TableViews m_views;

    GameEventPump* m_pump = nullptr;
    // In milliseconds, and kept apart from the pump because m_pump starts out null: the table
    // needs a place for the interval that does not depend on a pump being there.
    int m_pumpInterval = GameEventPump::kDefaultIntervalMs;
    bool m_animationsEnabled = true;

    // Held by value, so it is emptied with the table and is not shared between two tables unless a
    // pointer to it is handed on.
    AdvisorCache m_advisorCache;
    GameBidAdvisor* m_bidAdvisor = nullptr;
    GameViewerController* m_viewer = nullptr;

    // Withdrawal and replay, advice, speech and first-use bubbles.
    std::pair<QWidget*, QRect> tooltipAnchor(TableTooltips::Anchor anchor) const;
    // What a tip must leave in sight on the felt's viewport: the bidding box in the auction, the
    // words in the middle of the table.
    QList<QRect> tooltipKeepClear() const;
    GameTableActions* m_actions = nullptr;
    TableAdvice* m_advice = nullptr;
    TableVoice* m_voice = nullptr;
    TableTooltips m_tooltips;
    // These six start out empty and are owned here. They are destroyed from the bottom up,
    // m_sender first and m_layout last, so a helper declared lower may still use one declared
    // above it in its destructor, but not the other way round. Keep that in mind when adding or
    // moving one.
    std::unique_ptr<TableLayout> m_layout;
    std::unique_ptr<AuctionController> m_auction;
    std::unique_ptr<CardPlayController> m_cardPlay;
    std::unique_ptr<TrickClaimController> m_tricks;
    std::unique_ptr<DealEndNavigator> m_dealEnd;
    // sender() gives write access to this object even from a const table, because a const
    // unique_ptr still points to a non-const object.
    std::unique_ptr<MoveSender> m_sender;
};

} // namespace qv
