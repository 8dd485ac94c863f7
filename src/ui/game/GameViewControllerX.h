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
#include "ui/game/DealEndNavigator.h"
#include "ui/game/MoveSender.h"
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

class BidItemX;
class GameTableActions;
class TableAdvice;
class TableVoice;
class GameBidAdvisor;
class GameSideBarContainerViewController;
class GameViewerController;
class GameSideBarViewController;
class QVXContractSetViewController;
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
                            public ReplayRestart {
    Q_OBJECT
public:
    static inline const QString kScreenClass = QStringLiteral("GameViewControllerX");

    using Starter = TableServices::Starter;
    using InfoPopup = TableServices::InfoPopup;
    using ChoicePopup = TableServices::ChoicePopup;
    using ContractPanel = TableServices::ContractPanel;
    using ClaimPopup = TableServices::ClaimPopup;

    explicit GameViewControllerX(QWidget* parent = nullptr);
    ~GameViewControllerX() override;

    static GameViewControllerX* fromSetup(const GameTableSetup& setup);
    // ScreenFactory learns the class name; the window's session shell opens tables through it.
    static void registerScreen();

    QString screenClass() const override { return kScreenClass; }
    QWidget* boardView() const override;
    QSize sizeHint() const override { return {1280, 800}; }
    QSize minimumSizeHint() const override { return {800, 600}; }

    void viewDidAppear() override;
    void viewWillDisappear() override;

    // ---- Opening properties ----
    void setSetup(const GameTableSetup& setup);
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
    qint64 playerID() const override { return m_state.playerID; }
    bool invertDead() const override { return m_state.invertDead; }
    DealPtr viewerDeal() const override { return m_state.viewerDeal ? m_state.viewerDeal : m_state.deal; }
    qint64 Lev() const override { return m_state.viewerDeal ? m_state.viewerDeal->nbTricks() : m_state.lev; }
    qint64 score() const override { return m_state.viewerDeal ? m_state.viewerDeal->score() : 0; }
    qint64 viewedPlayerID() const override;
    QString viewedPlayerPseudo() const override;
    bool viewedPlayerHasAvatar() const override;
    AdvisorCache* getCache() override { return &m_advisorCache; }

    // ---- Finished deal and bid meanings ----
    GameViewerController* viewer() const { return m_viewer; }
    GameBidAdvisor* bidAdvisor() const { return m_bidAdvisor; }
    void showRegletteForBid(BidItemX* view, quint64 index);
    void hideReglette();
    void updateSideAdvisorToLastPlayed();

    // ---- Point of view and screen ----
    qint32 playerOnTable() const { return m_state.playerOnTable; }
    bool isMultiplayer() const { return m_state.isMultiplayer; }
    bool isBidsPhase() const { return m_state.isBidsPhase; }
    bool isTrial() const override { return false; }
    qint64 nbPlayedDeals() const { return m_state.nbPlayedDeals; }
    qint64 currentPlayer() const { return m_state.currentPlayer; }
    bool miniaturized() const { return m_miniaturized; }
    bool openedDealReport() const { return m_openedDealReport; }
    void setOpenedDealReport(bool opened) override { m_openedDealReport = opened; }
    qint64 southDisplayType() const;
    const std::array<HandDisplay*, 4>& playersHand() const { return m_playersHand; }
    TapisView* getTapisView() const { return m_boardView; }
    QWidget* rightView() const { return m_rightView; }
    TableCenterView* tableCenterView() const { return m_tableCenter; }
    const QList<CardView*>& playedCards() const { return m_playedCards; }
    GameEventPump* pump() const { return m_pump; }

    // ---- Start and events ----
    void startGame();
    void doStartGame(bool sendConvention);
    void setProcessEvent(bool process);
    void gameStarted();
    bool playerIsUser(qint64 seat) const;
    // Closes the table: the window goes back to the main screen.
    void close() override;

    // ---- Window and settings ----
    void windowDidResize();
    void windowWillMiniaturize() { m_miniaturized = true; }
    void contrastChanged(const Notification& notification);
    void settingsChanged();

    // ---- Layout ----
    void createSideBar();
    void createSideBarContent();
    GameSideBarContainerViewController* sideTabBarController() const;
    GameSideBarViewController* sideBar() const;
    void updateSideBarFrame();
    void addTableCenter();
    void updateDealNum();
    void updateFrames();
    QRectF tableRect() const;
    // Where the things of this table go on its felt now.
    TablePlacement placement() const;
    double scaleFactor() const;

    // ---- GameEventHandler ----
    void playerID(qint64 playerID, qint32 stateChangedTo) override;
    void playerLeftGame(qint64 playerID) override;
    void spreadAcceptedByPlayer(qint64 seat) override;
    void receivedAdvice(const QString& advice) override;
    void gameClaimedByPlayer(qint64 seat, qint64 numTrick) override;
    void setCurrentPlayer(qint64 seat) override;
    void gameEngineError() override;
    void bidPlayed(const QVBidPtr& bid) override;
    void cardPlayed(const CardPtr& card) override;
    void contractSet(const Contract& contract) override;
    void endTrick(qint64 winner) override;
    void endGame(qint64 score) override;
    void tournamentFinished() override;
    void spreadClaimedByPlayer(qint64 seat) override;

    // ---- CardViewDelegate ----
    void cardTouched(CardView* cardView) override;

    // ---- Auction ----
    // The user's call for the seat to bid: on the table at once, then sent.
    void playBid(const QVBid& bid);
    void playBid(const QString& text, unsigned retryCounter);
    void endBids(const Contract& contract) override;
    void startCards();
    bool showBackForPlayerPosition(qint64 position) const;
    bool contractDisplayed() const { return m_state.contractDisplayed; }
    bool bidHasBeenPlayedForThisTurn() const { return m_auction->m_bidHasBeenPlayedForThisTurn; }
    float getBidSize() const;
    void updateBids();
    void updateBidsForPlayer(qint64 seat);
    void bidTouched(BidItemX* view);
    void selectBid(BidItemX* view);
    void unSelectBid(BidItemX* view);
    void stopTouched(StopItemX* flag);
    void updatePlayedBidsPositions();
    void updateStopsAndAlerts();
    BidItemX* lastBidFromPlayer(qint64 seat) const;
    const QList<BidItemX*>& bids() const { return m_auction->m_bids; }
    const QList<BidItemX*>& playedBidsView() const { return m_auction->m_playedBidsView; }
    BidItemX* selectedBid() const;
    const std::array<StopItemX*, 4>& stopViews() const { return m_auction->m_stopViews; }
    const std::array<StopItemX*, 4>& alertViews() const { return m_auction->m_alertViews; }

    // ---- Card play ----
    void setTouchEnabled(bool enabled);
    bool touchesEnabled() const { return m_cardPlay->m_touchesEnabled; }
    void tapisTouched();
    void cancelPendingCard(std::function<void()> completion);
    void unselectHand();
    void playCard(const Card& card);
    void playCard(const QString& text, unsigned retryCounter);
    void playLastCardForHand(HandDisplay* hand, qint64 color);
    double playedCardScale() const;
    qint32 positionOfPlayer(qint64 seat) const override;
    HandDisplay* selectedHand() const;
    CardView* cardToBeConfirmed() const;

    // ---- Tricks and claims ----
    void collectTrick();
    void collectTrickByPlayer(qint64 winner);
    bool waitingForTrickCollection() const { return m_tricks->m_waitingForTrickCollection; }
    qint64 currentTrickWinner() const { return m_tricks->m_currentTrickWinner; }
    bool collectionPromptShown() const { return m_tricks->m_collectionPrompt; }
    const QTimer& collectionTimer() const { return m_tricks->m_collectionTimer; }
    void updateClaimButton();
    bool claimIsEnabled(bool canPlay) const;
    bool claimButtonEnabled() const { return m_tricks->m_claimButtonEnabled; }
    // The side bar's claim button, when there is one.
    void setClaimButton(QAbstractButton* button);
    void claimButtonClicked();
    void claimTricks(qint64 numTricks);
    void convertClaimIntoReport();
    bool claimIsReport() const { return m_tricks->m_claimIsReport; }
    void showAllCards();
    void touchedAfterClaim();
    bool needTouchToContinue() const { return m_tricks->m_needTouchToContinue; }

    // ---- End of the deal ----
    void finishedDeal();
    void tableCenterTouched();
    void goToNextScreen();
    void loadNextScreen() override;
    bool checkTournamentExpired(const ErrorPtr& error);
    // The words in the middle of the table ("PLAY_SOUTH"); empty when none.
    QString tableCenterMessage() const;

    // ---- Withdrawal, replay, advice, speech and first-use bubbles ----
    void forfaitDeal() override;
    void forfaitTournoi() override;
    void replayDeal() override;
    void restartReplay() override;
    void restartDeal() override;
    GameTableActions* actions() const { return m_actions; }
    void restartReplay(QObject* sender, std::function<void()> onAccept) override;
    TableAdvice* advice() const { return m_advice; }
    TableVoice* voice() const { return m_voice; }
    TableTooltips& tooltips() { return m_tooltips; }
    const DuelHistoryPtr& duelHistory() const { return m_state.duelHistory; }
    const QVPlayerLightPtr& partnerPlayer() const { return m_state.partnerPlayer; }
    void setNbPlayedDeals(qint64 n) { m_state.nbPlayedDeals = n; }

    // ---- Injection for tests ----
    void setStarter(Starter starter) { m_services.start = std::move(starter); }
    void setInfoPopup(InfoPopup popup) { m_services.infoPopup = std::move(popup); }
    void setChoicePopup(ChoicePopup popup) { m_services.choicePopup = std::move(popup); }
    void setContractPanel(ContractPanel panel) { m_services.contractPanel = std::move(panel); }
    void setClaimPopup(ClaimPopup popup) { m_services.claimPopup = std::move(popup); }
    void setPumpInterval(int milliseconds);
    // Without animations the hands take their places at once.
    void setAnimationsEnabled(bool enabled) { m_animationsEnabled = enabled; }

protected:
    friend class GameViewerController;
    friend class AuctionController;
    friend class CardPlayController;
    friend class TrickClaimController;
    friend class DealEndNavigator;
    friend class MoveSender;
    void initView() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildTable();
    void teardown();
    void subscribeWindow();
    void subscribeTable();
    void unsubscribeTable();
    void createHands();
    void fillHands();
    void layoutHands(bool animated);
    void redrawTrickInProgress();
    void eventsReceived(const Notification& notification);
    void showInfoPopup(const QString& title, const QString& message, const QString& button,
                       std::function<void()> handler);
    void resumePump() { setProcessEvent(true); }
    void createBiddingBox();
    void removeAuctionViews();
    void removeFlags(qint64 seat);
    StopItemX* addFlag(const QVBid& bid, qint64 index, bool alert);
    TableGeometry::BidRowFrame bidRowFrame() const;
    TableGeometry::Placement playedBidPlacement(qint64 index, bool flag) const;
    QPointF toBoard(const QPointF& tablePoint) const;
    QRectF toBoard(const QRectF& tableRectangle) const;
    void showChoicePopup(const QString& title, const QString& message, const QString& yes, const QString& no,
                         std::function<void()> yesHandler, std::function<void()> noHandler);
    void showWarning(const QString& message);
    void showTableCenterMessage(const QString& message);
    void showCollectionRequired(bool show, bool centred);
    void preselectSuit(HandDisplay* hand, qint64 color);
    void unselectOnClick();
    void applySettingsChange(bool invert, bool inLine, qint64 asked);
    HandDisplay* recreateHand(qint64 seat, qint64 position, bool back);
    void pendCard(CardView* view);
    void layoutOriginal(HandDisplay* hand, std::function<void()> completion = {});
    void postInvertNSEnabled(bool enabled);
    void setClaimChoicesEnabled(bool enabled);
    void sendFailed(const ErrorPtr& error, unsigned attemptsLeft, std::function<void()> retry);
    void stopTimersAndAnimations();
    void openNextScreen();
    double seconds(double value) const { return m_animationsEnabled ? value : 0.0; }
    double animationSpeed() const;
    HandDisplay* handOfSeat(qint64 seat) const;
    QRectF tableCenterSceneRect() const;
    QString dealNumText() const;
    void placeDealNum();

    TableState m_state;
    TableServices m_services;

    bool m_miniaturized = false;
    bool m_openedDealReport = false;
    bool m_built = false;

    // Views.
    TapisView* m_boardView = nullptr;
    QWidget* m_rightView = nullptr;
    TableCenterView* m_tableCenter = nullptr;
    QGraphicsSimpleTextItem* m_dealNumLabel = nullptr;
    std::array<HandDisplay*, 4> m_playersHand{};
    QList<CardView*> m_playedCards;

    GameEventPump* m_pump = nullptr;
    int m_pumpInterval = GameEventPump::kDefaultIntervalMs;
    bool m_animationsEnabled = true;

    // Auction.
    QPointer<QVXContractSetViewController> m_contractSetViewController;
    QPointer<GameSideBarContainerViewController> m_sideTabBarController;
    AdvisorCache m_advisorCache;
    GameBidAdvisor* m_bidAdvisor = nullptr;
    GameViewerController* m_viewer = nullptr;

    // Card play, tricks and claims.

    // Withdrawal and replay, advice, speech and first-use bubbles.
    std::pair<QWidget*, QRect> tooltipAnchor(TableTooltips::Anchor anchor) const;
    GameTableActions* m_actions = nullptr;
    TableAdvice* m_advice = nullptr;
    TableVoice* m_voice = nullptr;
    TableTooltips m_tooltips;
    std::unique_ptr<AuctionController> m_auction;
    std::unique_ptr<CardPlayController> m_cardPlay;
    std::unique_ptr<TrickClaimController> m_tricks;
    std::unique_ptr<DealEndNavigator> m_dealEnd;
    std::unique_ptr<MoveSender> m_sender;
};

} // namespace qv
