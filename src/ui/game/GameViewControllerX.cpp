/*
 * Puts one bridge deal on screen, live or as a step-by-step view of a finished deal. setSetup()
 * fills the shared m_state and viewDidAppear() leads to buildTable(), after which a live deal goes
 * through startGame() and doStartGame() to the event pump, while a finished one goes to the viewer
 * controller. The auction, card play, trick, layout and deal-end controllers work on this table
 * and the same m_state, so many methods here only pass calls between them. Game notifications are
 * queued to the main thread and handed to the pump, which exists from buildTable() until
 * teardown(). Both the views and the pump can be absent, which is why so many methods check for
 * null first.
 */
#include "ui/game/GameViewControllerX.h"
#include "settings/SettingsNotifications.h"
#include "ui/game/AuctionController.h"
#include "ui/game/CardPlayController.h"
#include "ui/game/DealEndNavigator.h"
#include "ui/game/MoveSender.h"
#include "ui/game/TableLayout.h"
#include "ui/game/TrickClaimController.h"
#include "ui/kit/UINotifications.h"
#include "ui/shell/ConventionEditorSetup.h"
#include "ui/shell/DealCommentSetup.h"
#include "ui/shell/GameIDSetup.h"
#include "ui/shell/PromptSetup.h"
#include "ui/table/FocusView.h"

#include "calls/GameService.h"
#include "events/EventManager.h"
#include "events/EventNotifications.h"
#include "events/QVEvent.h"
#include "game/BiddingRules.h"
#include "game/CardPlayRules.h"
#include "game/GameTableRules.h"
#include "game/TableGeometry.h"
#include "game/TableSpace.h"
#include "model/BridgeUtils.h"
#include "model/ConventionManager.h"
#include "model/Hand.h"
#include "platform/Localization.h"
#include "platform/QVLog.h"
#include "platform/UserDefaults.h"
#include "records/AuthorComments.h"
#include "records/ChallengeSerieData.h"
#include "records/DuelHistory.h"
#include "records/PlayerInfo.h"
#include "records/SerieRankingForPlayer2.h"
#include "results/ReplayResultScreen.h"
#include "server/ContextInfo.h"
#include "session/GameStarters.h"
#include "session/QVCore.h"
#include "session/SessionShell.h"
#include "session/SessionSummaries.h"
#include "shell/QVTooltipManager.h"
#include "sound/QVXSoundManager.h"
#include "ui/game/GameBidAdvisor.h"
#include "ui/game/GameTableActions.h"
#include "ui/game/GameViewerController.h"
#include "ui/game/TableAdvice.h"
#include "ui/game/TableBubbles.h"
#include "ui/game/TableVoice.h"
#include "ui/kit/BidItemX.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/StaleClickGuard.h"
#include "ui/kit/StopItemX.h"
#include "ui/kit/TapisView.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/DealResultScreen.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/table/BoardStacking.h"
#include "ui/table/CardView.h"
#include "ui/table/CenterTextItem.h"
#include "ui/table/GameSideBarContainerViewController.h"
#include "ui/table/GameSideBarViewController.h"
#include "ui/table/HandDisplay.h"
#include "ui/table/QVXContractSetViewController.h"
#include "ui/table/QVXInvertNSWarningView.h"
#include "ui/table/TableCenterView.h"
#include "ui/table/TableShell.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsPathItem>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSimpleTextItem>
#include <QHBoxLayout>
#include <QParallelAnimationGroup>
#include <QPen>
#include <QPropertyAnimation>
#include <QVBoxLayout>

#include <cmath>

namespace qv {

namespace {

NotificationCenter& center() {
    return NotificationCenter::defaultCenter();
}

} // namespace

// The helpers receive this object while it is still being constructed and before initView() has
// made any view, so their constructors cannot count on a board. The services parameter is moved
// from in this list; later initialisers have to read m_services instead.
GameViewControllerX::GameViewControllerX(TableServices services, QWidget* parent)
    : QVXViewController(parent)
    , m_services(std::move(services))
    , m_actions(new GameTableActions(static_cast<CardTable&>(*this), this))
    , m_advice(new TableAdvice(static_cast<CardTable&>(*this), this))
    , m_voice(new TableVoice([this] { return m_services.settings(); }, this))
    , m_tooltips({
          [](const QString& key) {
              // With no bubble layer installed the answer is no, so a tip is not counted as
              // showable when there is nothing to draw it.
              return TableBubbles::installed() && QVTooltipManager::sharedInstance().canShowWithTooltip(key);
          },
          [](const QString& key) { QVTooltipManager::sharedInstance().hasShownWithTooltip(key); },
          [this](const TableTooltips::Bubble& bubble, std::function<void()> shown,
                 std::function<void()> closed) {
              TableBubbles* bubbles = TableBubbles::installed();
              if (!bubbles)
                  return;
              // The anchor is copied out because the place callback may run after the bubble
              // reference has ended.
              const auto anchor = bubble.anchor;
              // Passed as a callable rather than a fixed rectangle, so that each call works from
              // the current layout. The QPointer covers a call made after the table has been
              // deleted, which gets an empty place.
              const auto place = [self = QPointer<GameViewControllerX>(this), anchor] {
                  if (!self || !self->m_views.board)
                      return TableBubbles::Place{};
                  const auto [view, rect] = self->tooltipAnchor(anchor);
                  // What is kept clear lies on the felt; the side bar's tip counts from its own view.
                  const QPoint felt = self->m_views.board->viewport()->mapToGlobal(QPoint(0, 0));
                  // Turns felt coordinates into those of the anchor's own view. With the felt at
                  // global x 0 and the side bar at global x 900, the offset is -900, and a kept
                  // rectangle at felt x 400 becomes x -500 as seen from the side bar. For an
                  // anchor on the board itself the offset stays zero.
                  const QPoint offset =
                      view && view != self->m_views.board ? felt - view->mapToGlobal(QPoint(0, 0)) : QPoint();
                  QList<QRect> kept = self->tooltipKeepClear();
                  for (QRect& r : kept)
                      r.translate(offset);
                  return TableBubbles::Place{rect, kept};
              };
              bubbles->addBubble(L(bubble.textKey), tooltipAnchor(anchor).first, place, bubble.edge,
                                 bubble.playerPos, std::move(shown), std::move(closed));
          },
          [] {
              if (TableBubbles* bubbles = TableBubbles::installed())
                  bubbles->startBubbles();
          },
      })
    , m_layout(std::make_unique<TableLayout>(static_cast<CardTable&>(*this), m_state))
    , m_auction(std::make_unique<AuctionController>(static_cast<CardTable&>(*this), m_state))
    , m_cardPlay(std::make_unique<CardPlayController>(static_cast<CardTable&>(*this), m_state))
    , m_tricks(std::make_unique<TrickClaimController>(static_cast<CardTable&>(*this), m_state))
    , m_dealEnd(std::make_unique<DealEndNavigator>(static_cast<DealEndNavigator::Table&>(*this), m_state,
                                                   m_services))
    , m_sender(
          std::make_unique<MoveSender>(static_cast<MoveSender::Table&>(*this), m_state, m_services.game())) {
    // A replay opens a new table in the same session.
    m_actions->hooks().showTable = [&core = m_services.core()](const GameTableSetup& setup) {
        // The lambda holds the core by reference and nothing of this screen, so the core has to
        // outlive the hook. The new table gets its own TableServices built from that core.
        QVXMainWindowController::wController().showViewController(fromSetup(setup, TableServices(core)));
    };
    m_clickGuard = new StaleClickGuard(this);
}

GameViewControllerX::~GameViewControllerX() {
    // deleteLater() leaves the panel alive until the event loop runs again, so its link back to
    // this controller is cut first.
    if (m_views.contractPanel) {
        m_views.contractPanel->setGameViewController(nullptr);
        m_views.contractPanel->deleteLater();
    }
    // The hands go before the felt's scene that holds their cards.
    teardown();
    // teardown() drops only the table's subscriptions. The window ones also capture this, so
    // everything still registered is removed here.
    center().removeObserver(this);
    QVLog::verbose(QStringLiteral("dealloc gameviewController"));
}

GameViewControllerX* GameViewControllerX::fromSetup(const GameTableSetup& setup, TableServices services) {
    // Made without a parent, so whoever receives the screen decides its lifetime. The setup has to
    // be in place before the screen appears, because buildTable() does nothing without a deal and
    // a table.
    auto* screen = new GameViewControllerX(std::move(services));
    screen->setSetup(setup);
    return screen;
}

void GameViewControllerX::registerScreen(std::function<TableServices()> services) {
    StaleClickGuard::notePresses();
    // The services come from a function that runs for each new screen, so a screen gets the
    // services as they are when it is made, not when it was registered.
    ScreenFactory::registerScreen(
        kScreenClass, [services = std::move(services)] { return new GameViewControllerX(services()); });
}

void GameViewControllerX::setSetup(const GameTableSetup& setup) {
    m_state.deal = setup.deal;
    m_state.table = setup.table;
    m_state.tournament = setup.tournament;
    m_state.gameID = setup.gameID;
    m_state.startedConventionProfile = setup.startedConventionProfile;
    m_state.partnerPlayer = setup.partnerPlayer;
    m_state.duelHistory = setup.duelHistory;
    m_state.author = setup.author;
    m_state.lessonDealInfo = setup.lessonDealInfo;
    // Keeps hold of the finished deal, because buildTable() replaces m_state.deal with a fresh one
    // in viewer mode. A deal still open leaves this null. The line has to follow the assignment of
    // m_state.deal above.
    m_state.viewerDeal = m_state.deal && m_state.deal->isClosed() ? m_state.deal : nullptr;
    m_state.viewerScore = setup.viewerScore;
    m_state.cardsReplayable = setup.cardsReplayable;
    m_state.viewerLev = setup.viewerLev;
    m_state.viewerResult = setup.viewerResult;
}

QWidget* GameViewControllerX::boardView() const {
    return m_views.board;
}

void GameViewControllerX::initView() {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_views.board = new TapisView(this);
    m_views.board->setObjectName(QStringLiteral("boardView"));
    connect(m_views.board, &TapisView::pressed, this, [this] { m_services.userActive(); });
    // The felt has stretch 1 and the right panel none, so extra window width goes to the felt.
    layout->addWidget(m_views.board, 1);
    m_views.right = new QWidget(this);
    m_views.right->setObjectName(QStringLiteral("rightView"));
    layout->addWidget(m_views.right);
    connect(m_views.board, &TapisView::tapisTouched, this, [this] { tapisTouched(); });
    // placement() derives its sizes from the felt's viewport, so frames already set are out of
    // date after each resize.
    connect(m_views.board, &TapisView::resized, this, [this] {
        updateFrames();
        updateDealNum();
    });
}

void GameViewControllerX::resizeEvent(QResizeEvent* event) {
    QVXViewController::resizeEvent(event);
    // Only the side bar is handled here; the felt follows through its own resized signal,
    // connected in initView().
    updateSideBarFrame();
}

// ---- Lifecycle ----

void GameViewControllerX::viewDidAppear() {
    // The board is used below without a null check, so the view has to exist by then.
    loadViewIfNeeded();
    QVXViewController::viewDidAppear();
    // Comes before the early returns, so the guard is armed on each appearance, even one that
    // builds no table. viewWillDisappear() disarms it.
    m_clickGuard->arm();
    m_views.board->setBrightness(m_services.settings().tableBrightness());
    if (m_openedDealReport)
        return;
    const PlayerInfoPtr player = m_services.player();
    // startGame() reads this count to choose how the deal begins, so it is set before
    // buildTable(). A missing player or missing statistics count as 0 deals.
    m_state.nbPlayedDeals = player && player->stats() ? player->stats()->nbDealPlayed() : 0;
    subscribeWindow();
    // A miniaturised window kept its table, since viewWillDisappear() returned before teardown().
    // Building again would start the deal a second time, so only the flag is cleared.
    if (m_miniaturized) {
        m_miniaturized = false;
        return;
    }
    buildTable();
}

void GameViewControllerX::viewWillDisappear() {
    QVXViewController::viewWillDisappear();
    m_clickGuard->disarm();
    // The hands, the pump and the subscriptions stay in place while the window is miniaturised,
    // and the music stays off.
    if (m_miniaturized)
        return;
    QVXSoundManager::sharedManager().startMusic();
    teardown();
    // teardown() leaves the window subscriptions, so this removes them too. viewDidAppear() makes
    // them again.
    center().removeObserver(this);
}

void GameViewControllerX::subscribeWindow() {
    // Made on every appearance: the previous ones go first so that they never pile up.
    center().removeObserver(this, kWindowDidResize);
    center().removeObserver(this, kNotifWindowWillMiniaturize);
    center().addObserver(kWindowDidResize, this, [this](const Notification&) { windowDidResize(); });
    center().addObserver(kNotifWindowWillMiniaturize, this,
                         [this](const Notification&) { windowWillMiniaturize(); });
}

void GameViewControllerX::unsubscribeTable() {
    // This list has to match the names in subscribeTable(). A name added there and not here would
    // gain one more handler at every build. The window notifications are left alone, as they last
    // from one appearance to the next.
    for (const QString& name : {kNotifGameEvent, kSettingsInvertNSChanged, kSettingsSouthDisplayChanged,
                                kSettingsTableBrightnessChanged})
        center().removeObserver(this, name);
}

void GameViewControllerX::subscribeTable() {
    unsubscribeTable();
    center().addObserver(kNotifGameEvent, this, [this](const Notification& n) { eventsReceived(n); });
    center().addObserver(kSettingsInvertNSChanged, this, [this](const Notification&) { settingsChanged(); });
    center().addObserver(kSettingsSouthDisplayChanged, this,
                         [this](const Notification&) { settingsChanged(); });
    center().addObserver(kSettingsTableBrightnessChanged, this,
                         [this](const Notification& n) { contrastChanged(n); });
}

void GameViewControllerX::buildTable() {
    if (!m_state.deal || !m_state.table)
        return;
    // The rest of the method creates the side bar, hands, center and pump without looking for old
    // ones, so what a previous build left goes first.
    teardown();
    // Either condition is enough: viewerDeal was set by setSetup() or by an earlier build, while
    // isClosed() catches a deal that was still open at setup and has been finished since.
    m_state.isViewer = m_state.viewerDeal != nullptr || m_state.deal->isClosed();
    if (m_state.isViewer) {
        // The hands hold every card; the tricks come from the finished deal step by step.
        if (!m_state.viewerDeal)
            m_state.viewerDeal = m_state.deal;
        m_state.deal = std::make_shared<Deal>();
        // Copies from viewerDeal, which stays the finished original on a rebuild too; m_state.deal
        // by then may already be such a copy.
        m_state.deal->setupDistributionFromDealForViewer(*m_state.viewerDeal);
        m_state.deal->setIsClosed(true);
        m_viewer = new GameViewerController(static_cast<CardTable&>(*this), this);
    }
    const PlayerInfoPtr player = m_services.player();
    const qint64 signedIn = player ? player->playerID() : -1;
    // The table is seen from the signed-in player's seat if they have one, otherwise from seat 2.
    // For example, if player 50 is signed in but not seated and seat 2 holds player 71, playerID
    // becomes 71, and the comparison with signedIn further down tells the rules that another
    // player's table is being watched. An empty seat 2 gives -1.
    if (m_state.table->playerForPlayerID(signedIn) != -1) {
        m_state.playerID = signedIn;
    } else {
        const GamePlayerPtr south = m_state.table->getPlayer(2);
        m_state.playerID = south ? south->playerID() : -1;
    }
    // The side bar and the felt share the window's width, so the side bar is made before the hands
    // are placed by the felt's size.
    createSideBar();
    windowDidResize();

    m_state.isMultiplayer = m_state.table->isMultiplayer();
    // Depends on the playerID chosen above, and invertDead() below needs the result.
    m_state.playerOnTable = qint32(m_state.table->playerForPlayerID(m_state.playerID));
    m_state.displaySouthInLine = m_services.settings().displaySouthInLine();
    m_state.currentPlayer = m_state.deal->currentPlayer();
    // The values are given by position, so their order has to follow the struct's. They are also
    // taken late on purpose: in viewer mode m_state.deal has been replaced by now, and the pump
    // has to share the new one.
    GameEventPump::Setup setup{m_state.gameID.value_or(QString()),
                               m_state.table->ID(),
                               m_state.deal,
                               m_state.table,
                               m_state.playerID,
                               m_state.isMultiplayer,
                               m_state.isViewer};
    m_pump = new GameEventPump(std::move(setup), this, this);
    // The interval is kept outside the pump, so a value set before the table was built, or during
    // an earlier build, still applies.
    m_pump->setInterval(m_pumpInterval);

    createHands();
    // A live deal without a contract is still in its auction. A viewed deal counts as past it even
    // if it has no contract, and so takes the card play path below.
    m_state.isBidsPhase = !m_state.isViewer && !m_state.deal->contract().has_value();
    const bool invertNS = m_services.settings().invertNS();
    // positionOfPlayer() uses this flag to turn seats into screen positions, so it is settled
    // before the hands are filled and laid out.
    m_state.invertDead = GameTableRules::invertDead(m_state.isViewer, m_state.playerID != signedIn,
                                                    m_state.isBidsPhase, m_state.isMultiplayer, invertNS,
                                                    m_state.deal->declarant(), m_state.playerOnTable);
    addTableCenter();
    fillHands();
    // Sends the setting as not enabled at the start of a build; postInvertNSEnabled() announces
    // later changes under the same key.
    center().post(kSettingsInvertNSEnabled, nullptr, {{QStringLiteral("invertNSEnabled"), false}});
    // Left until the hands and the center exist, so that a settings change or a game event does
    // not reach a half-built table.
    subscribeTable();
    m_built = true;
    createSideBarContent();

    layoutHands(m_animationsEnabled);
    // A deal can be opened part-way. With a contract settled, the cards of the current trick are
    // put back on the table; during the auction, the calls already made are shown.
    if (!m_state.isBidsPhase)
        redrawTrickInProgress();
    else
        m_auction->showCallsMade();
    // viewWillDisappear() starts the music again when the table goes away.
    QVXSoundManager::sharedManager().stopMusic();
    QVXSoundManager::sharedManager().playDistri();
    m_voice->stop();
    m_tooltips.setViewer(m_state.isViewer);
    m_tooltips.setFinishedDealNumber(QVTooltipManager::sharedInstance().finishedDealNumber());
    m_advice->createButton();
    // The two ways part here. A viewed deal does not go through startGame(), so its pump is
    // created but not started, and the viewer controller moves through the tricks instead.
    if (m_state.isViewer) {
        m_viewer->start();
        if (QAbstractButton* claim = m_tricks->claimButton())
            claim->setEnabled(true);
        if (QVXInvertNSWarningView::shouldShow(true, m_state.invertDead, UserDefaults::standard())) {
            auto* warning = new QVXInvertNSWarningView;
            warning->initialize();
            TableShell::current().showPopup(warning);
        }
    } else {
        startGame();
        if (m_state.isBidsPhase)
            updateSideAdvisorToLastPlayed();
    }
}

// Runs before each build, when the screen disappears and from the destructor, so it has to cope
// with a table that is partly built or already gone. Pointers are set to null as their objects go,
// and deleting a null pointer does nothing.
void GameViewControllerX::teardown() {
    delete m_viewer;
    m_viewer = nullptr;
    if (m_pump) {
        // The pump may be handing over the event that ends the table: it goes once that returns.
        m_pump->stop();
        m_pump->deleteLater();
        // Cleared at once although the object lives a little longer. Methods that test m_pump then
        // do nothing, and a late answer in doStartGame() sees that the table is gone.
        m_pump = nullptr;
    }
    if (m_views.board)
        m_views.board->hideActivityIndicator();
    unsubscribeTable();
    // The loop variable is a reference to the pointer, so the assignment at the end empties the
    // slot in m_views.hands itself. With a plain copy, handOfSeat() would go on returning a
    // deleted hand.
    for (HandDisplay*& hand : m_views.hands) {
        if (hand) {
            hand->removeAllCards();
            delete hand;
        }
        hand = nullptr;
    }
    qDeleteAll(m_views.playedCards);
    m_views.playedCards.clear();
    // A collection still pending would otherwise come due for cards that have just been deleted.
    m_tricks->stopCollectionTimer();
    removeAuctionViews();
    deleteBiddingBox();
    delete m_views.center; // the deal-number line goes with it
    m_views.center = nullptr;
    m_views.dealNum = nullptr;
    m_built = false;
}

// ---- Settings and window ----

// ---- Layout ----

TablePlacement GameViewControllerX::placement() const {
    // Before the view is loaded the result has an empty size, so callers still get an object to
    // ask. Afterwards the size is read at each call and nothing has to be refreshed after a
    // resize.
    if (!m_views.board)
        return {QSizeF(), 0.0, m_state};
    return {QSizeF(m_views.board->viewport()->size()), m_views.board->boardScene()->sceneRect().height(),
            m_state};
}

double GameViewControllerX::playedBidSize() const {
    return placement().bidSize();
}

GameSideBarContainerViewController* GameViewControllerX::sideTabBarController() const {
    return m_views.sideTabBar;
}

GameSideBarViewController* GameViewControllerX::sideBar() const {
    // Null until the side bar has been created, so callers have to test the result.
    return m_views.sideTabBar ? m_views.sideTabBar->gameSideBar() : nullptr;
}

// ---- Start ----

void GameViewControllerX::startGame() {
    ConventionManager& conventions = m_services.core().conventions();
    const qint64 current = conventions.getBidsProfile();
    const PlayerInfoPtr player = m_services.player();
    // -1 means that the deal belongs to no tournament.
    const qint64 category = m_state.tournament ? m_state.tournament->categoryID() : -1;
    const auto action = GameTableRules::startAction(conventions.needsConventionSelection(),
                                                    m_state.nbPlayedDeals, player && player->hasPseudo(),
                                                    category, m_state.startedConventionProfile, current);
    switch (action) {
    case GameTableRules::StartAction::ChooseConventions: {
        // The first choice of a bidding system, opened by name on the popup stack; the deal starts
        // with the conventions once it is over.
        std::function<void()> dismiss = [self = QPointer<GameViewControllerX>(this), services = m_services] {
            services.core().conventions().setNeedsConventionSelection(false);
            if (const PlayerSettingsPtr settings = services.playerSettings())
                services.core().saveSettings(settings->toString());
            // The profile has just been chosen, so it is sent along with the start; the other two
            // paths pass false.
            if (self)
                self->doStartGame(true);
            QVXMainWindowController::wController().closePopup(true);
        };
        ConventionEditorSetup setup;
        setup.dismissHandler = std::move(dismiss);
        QVXMainWindowController::wController().showModalPopup(
            ScreenFactory::create(QStringLiteral("QVXIntroConventionViewController"), setup), true);
        break;
    }
    case GameTableRules::StartAction::Start:
        doStartGame(false);
        break;
    case GameTableRules::StartAction::WarnThenStart: {
        const QString message = Localization::format(
            QStringLiteral("%@ %@.\n%@"),
            {L(QStringLiteral("You have started the deal with the following convention profile:")),
             conventions.getBidsConventionProfileNameWithId(m_state.startedConventionProfile),
             L(QStringLiteral("You are going to use this profile until the end of the deal."))});
        // The deal starts from the popup's handler, so it waits for the player's answer. The name
        // shown belongs to the profile the deal was started with, which is not necessarily the
        // current one.
        showInfoPopup(L(QStringLiteral("Warning")), message, L(QStringLiteral("Ok")),
                      [self = QPointer<GameViewControllerX>(this)] {
                          if (self)
                              self->doStartGame(false);
                      });
        break;
    }
    }
}

void GameViewControllerX::doStartGame(bool sendConvention) {
    QVLog::info(QStringLiteral("doStartGame"));
    if (m_views.board)
        m_views.board->showActivityIndicator();
    QPointer<GameViewControllerX> self(this);
    m_services.start(
        m_state.gameID.value_or(QString()), sendConvention, [self](bool ok, const ErrorPtr& error) {
            // The answer can arrive after the screen was deleted or after teardown(). A missing
            // pump means that no table is standing, so even an error is dropped.
            if (!self || !self->m_pump)
                return;
            if (!ok) {
                // One popup and one close: the table is gone after the first.
                const QString text = error ? error->localizedDescription() : QString();
                self->showInfoPopup(L(QStringLiteral("Error")), text, L(QStringLiteral("Ok")), [self] {
                    if (self)
                        self->close();
                });
                return;
            }
            if (EventManager* events = self->m_services.events()) {
                // Ties the event manager to this table; close() sets the ID back to -1.
                events->setTableID(self->m_state.table->ID());
                events->setPollingFrequency(EventManager::PollingFrequency::fast);
            }
            // Read again because the deal may have moved on between buildTable() and this answer.
            // -1 means that nobody is to play, and then no player is marked.
            self->m_state.currentPlayer = self->m_state.deal->currentPlayer();
            if (self->m_state.isMultiplayer && self->m_state.currentPlayer != -1)
                self->setCurrentPlayer(self->m_state.currentPlayer);
            // Comes after the current player is set, so that the events handled from here on find
            // the table in its starting state.
            self->m_pump->start();
            self->setProcessEvent(true);
        });
}

void GameViewControllerX::setPumpInterval(int milliseconds) {
    // Stored as well as applied, because a pump made later takes its interval from this member.
    m_pumpInterval = milliseconds;
    if (m_pump)
        m_pump->setInterval(milliseconds);
}

void GameViewControllerX::setProcessEvent(bool process) {
    if (m_pump)
        m_pump->setProcessEvent(process);
}

void GameViewControllerX::gameStarted() {
    if (m_pump)
        m_pump->gameStarted();
}

bool GameViewControllerX::playerIsUser(qint64 seat) const {
    return m_pump && m_pump->playerIsUser(seat);
}

void GameViewControllerX::close() {
    // More than one popup can lead here, such as an error and a player leaving, so a second call
    // has to do nothing.
    if (m_state.closed)
        return;
    // A trick waiting for collection goes at once; no timer or move reaches the table after.
    m_tricks->stop();
    for (CardView* view : std::as_const(m_views.playedCards))
        view->finishAnimations();
    stopTimersAndAnimations();
    m_voice->stop();
    m_state.closed = true;
    // A viewed deal did not register a table ID in doStartGame(), so there is none of its own to
    // clear.
    if (!m_state.isViewer) {
        if (EventManager* events = m_services.events())
            events->setTableID(-1);
    }
    QVXMainWindowController::wController().showMain();
}

void GameViewControllerX::reportDeal(const DealPtr& deal, qint64 nbTricks) {
    if (!deal)
        return;
    const qint64 rankingType = m_state.tournament ? m_state.tournament->RankingType() : 0;
    // The conventions come from the deal itself, so the report describes what was in force for
    // that deal even if the player has changed profile since.
    m_services.core().reportDeal(deal, m_state.tournament, m_state.table, rankingType,
                                 quint64(deal->conventionProfil()), deal->conventionValue(),
                                 quint64(deal->cardsConventionProfil()), deal->cardsConventionValue(),
                                 nbTricks, deal->engineVersion());
}

void GameViewControllerX::eventsReceived(const Notification& notification) {
    const QVEventPtr event = notification.userInfo.value(QStringLiteral("event")).value<QVEventPtr>();
    if (!event || !m_state.gameID) // without a game id no event is ours
        return;
    // The table may be gone by the time the main queue runs this.
    QPointer<GameViewControllerX> self(this);
    // A queued call runs from the main event loop even when the notification was posted on the
    // main thread, so the sender finishes first. The pump is looked up when the call runs, not
    // now, so an event that outlasts a rebuild goes to the new pump.
    QMetaObject::invokeMethod(
        qApp,
        [self, event] {
            if (self && self->m_pump)
                self->m_pump->eventsReceived(event);
        },
        Qt::QueuedConnection);
}

void GameViewControllerX::showInfoPopup(const QString& title, const QString& message, const QString& button,
                                        std::function<void()> handler) {
    // The handler belongs to the service from here on. With no service set, the message is not
    // shown and the handler does not run, so code that waits for an answer needs the service.
    if (m_services.infoPopup)
        m_services.infoPopup(title, message, button, std::move(handler));
}

// ---- Event handlers ----

void GameViewControllerX::playerID(qint64 playerID, qint32 stateChangedTo) {
    QVLog::info(QStringLiteral("stateChangedTo"));
    // A player who cannot be found at the table is ignored.
    if (const GamePlayerPtr player = m_state.table ? m_state.table->getPlayerWithID(playerID) : nullptr)
        player->setPlayerStatus(stateChangedTo);
}

void GameViewControllerX::playerLeftGame(qint64 playerID) {
    // The user's own departure needs no message. For another player the table stays up until the
    // popup is answered.
    if (playerID == m_state.playerID)
        return;
    showInfoPopup(L(QStringLiteral("Information")), L(QStringLiteral("TableAdminHasWithdraw")),
                  L(QStringLiteral("Ok")), [self = QPointer<GameViewControllerX>(this)] {
                      if (!self)
                          return;
                      // A partner-training table ends on its summary over the partner's profile.
                      if (self->m_state.tournament && self->m_state.tournament->categoryID() == 4)
                          self->m_dealEnd->openPartnerEndOfDeal();
                      else
                          self->close();
                  });
}

// ---- Auction ----

void GameViewControllerX::stopTimersAndAnimations() {
    if (m_views.board)
        m_views.board->hideActivityIndicator();
    // Removes the window and settings observers as well as the game events, so nothing posted
    // later reaches this screen.
    center().removeObserver(this);
    // The pump is stopped but kept, unlike in teardown(), so code still running for this table can
    // go on using it.
    if (m_pump)
        m_pump->stop();
    m_tricks->stopCollectionTimer();
}

void GameViewControllerX::holdEvents() {
    forceProcessEvent(false);
}

void GameViewControllerX::showClaimedDeal() {
    // Touches and events are halted before the hands are revealed, so that neither a click nor an
    // incoming event plays on while all the cards are shown.
    setTouchEnabled(false);
    setProcessEvent(false);
    showAllCards();
}

void GameViewControllerX::showError(const ErrorPtr& error) {
    QVXMainWindowController::wController().handleError(error);
}

void GameViewControllerX::gameEngineError() {
    showInfoPopup(L(QStringLiteral("Error")), L(QStringLiteral("Game engine error")), L(QStringLiteral("Ok")),
                  {});
}

void GameViewControllerX::receivedAdvice(const QString& advice) {
    m_advice->receivedAdvice(advice);
}

// ---- Bidding box and played bids ----

// ---- Card play ----

qint32 GameViewControllerX::positionOfPlayer(qint64 seat) const {
    return m_state.table
               ? qint32(m_state.table->positionForPlayer(seat, m_state.playerID, m_state.invertDead))
               : -1;
}

HandDisplay* GameViewControllerX::handOfSeat(qint64 seat) const {
    // Seats and screen positions are numbered separately: the position depends on who is watching
    // and on invertDead. m_views.hands is indexed by position, so a seat has to be converted
    // first. Only 0 to 3 are valid; the -1 given when there is no table yields null.
    const qint32 position = positionOfPlayer(seat);
    return position >= 0 && position < 4 ? m_views.hands[size_t(position)] : nullptr;
}

double GameViewControllerX::animationSpeed() const {
    return m_services.settings().animationSpeed();
}

void GameViewControllerX::postInvertNSEnabled(bool enabled) {
    center().post(kSettingsInvertNSEnabled, this, {{QStringLiteral("invertNSEnabled"), enabled}});
}

void GameViewControllerX::layoutOriginal(HandDisplay* hand, std::function<void()> completion) {
    return m_cardPlay->layoutOriginal(hand, std::move(completion));
}

QRectF GameViewControllerX::tableCenterSceneRect() const {
    return m_views.center ? m_views.center->frame() : QRectF();
}

// ---- Tricks ----

void GameViewControllerX::showTableCenterMessage(const QString& message) {
    if (!m_views.center)
        return;
    if (message.isEmpty())
        m_views.center->hideMessage();
    else
        m_views.center->showMessage(message);
}

QString GameViewControllerX::tableCenterMessage() const {
    return m_views.center ? m_views.center->getMessage() : QString();
}

// ---- Claims ----

// ---- End of the deal ----

void GameViewControllerX::tableCenterTouched() {
    // These first steps tidy up the bid displays and happen on any click, even when the table is
    // closed or touches are disabled.
    if (GameSideBarViewController* game = sideBar())
        game->unzoomBidsInSequence();
    hideReglette();
    updateSideAdvisorToLastPlayed();
    if (m_state.closed || !touchesEnabled())
        return;
    // From here one click does one thing, in a fixed order: cancel a card awaiting confirmation,
    // collect a waiting trick, go on after a claim, or else clear the selection. If a card is
    // pending while a trick waits, the first click only cancels the card and the trick needs a
    // second one.
    if (cardToBeConfirmed()) {
        cancelPendingCard(nullptr);
        return;
    }
    if (waitingForTrickCollection()) {
        collectWaitingTrick();
        return;
    }
    if (needTouchToContinue()) {
        touchedAfterClaim();
        return;
    }
    unselectOnClick();
}

void GameViewControllerX::restartReplay(QObject*, std::function<void()> onAccept,
                                        std::function<void()> onCancel) {
    m_actions->restartReplay(std::move(onAccept), std::move(onCancel));
}

void GameViewControllerX::showChoicePopup(const QString& title, const QString& message, const QString& yes,
                                          const QString& no, std::function<void()> yesHandler,
                                          std::function<void()> noHandler, std::function<void()> unanswered) {
    // A choicePopup service takes the place of the popup manager and receives the yes and no
    // handlers only.
    if (m_services.choicePopup) {
        m_services.choicePopup(title, message, yes, no, std::move(yesHandler), std::move(noHandler));
        return;
    }
    QVXPopupBasic* popup = QVXPopupManager::sharedManager().showChoicePopupOnCenterBoard(
        title, message, yes, no, std::move(yesHandler), std::move(noHandler));
    // The manager may return no popup, and unanswered is optional, so both are tested before the
    // handler is attached.
    if (popup && unanswered)
        popup->setUnansweredHandler(std::move(unanswered));
}

void GameViewControllerX::showWarning(const QString& message) {
    showInfoPopup(L(QStringLiteral("Warning")), message, L(QStringLiteral("Close")), {});
}

// ---- Finished deal and bid meanings ----

qint64 GameViewControllerX::viewedPlayerID() const {
    // The viewer exists only for a finished deal. Without it, or without a player in it, the
    // result is 0, while m_state.playerID uses -1 for nobody.
    const GamePlayerPtr player = m_viewer ? m_viewer->getPlayer() : nullptr;
    return player ? player->playerID() : 0;
}

QString GameViewControllerX::viewedPlayerPseudo() const {
    const GamePlayerPtr player = m_viewer ? m_viewer->getPlayer() : nullptr;
    return player ? player->pseudo().value_or(QString()) : QString();
}

QString GameViewControllerX::duelOpponentPseudo() const {
    const DuelHistoryPtr& duel = m_state.duelHistory;
    return duel && duel->player2() ? duel->player2()->pseudo().value_or(QString()) : QString();
}

bool GameViewControllerX::viewedPlayerHasAvatar() const {
    const GamePlayerPtr player = m_viewer ? m_viewer->getPlayer() : nullptr;
    return player && player->avatar();
}

void GameViewControllerX::showRegletteForBid(BidItemX* view, quint64 index) {
    advisor().showRegletteForBid(view, index);
}

GameBidAdvisor& GameViewControllerX::advisor() {
    // Made on first use and parented to this screen, which deletes it. hideReglette() and
    // stopExplanationOpen() test the pointer directly, so that merely hiding or asking does not
    // create an advisor.
    if (!m_bidAdvisor)
        m_bidAdvisor = new GameBidAdvisor(static_cast<CardTable&>(*this), this);
    return *m_bidAdvisor;
}

bool GameViewControllerX::stopExplanationOpen() const {
    return m_bidAdvisor && m_bidAdvisor->stopExplanation();
}

void GameViewControllerX::forceProcessEvent(bool force) {
    if (m_pump)
        m_pump->forceProcessEvent(force);
}

void GameViewControllerX::hideReglette() {
    if (m_bidAdvisor)
        m_bidAdvisor->hideReglette();
}

void GameViewControllerX::updateSideAdvisorToLastPlayed() {
    advisor().updateSideAdvisorToLastPlayed();
}

} // namespace qv

namespace qv {

void GameViewControllerX::forfaitDeal() {
    m_actions->forfaitDeal();
}

void GameViewControllerX::forfaitTournoi() {
    m_actions->forfaitTournoi();
}

void GameViewControllerX::replayDeal() {
    m_actions->replayDeal();
}

void GameViewControllerX::restartReplay() {
    m_actions->restartReplay();
}

void GameViewControllerX::restartDeal() {
    m_actions->restartDeal();
}

QList<QRect> GameViewControllerX::tooltipKeepClear() const {
    if (!m_views.board)
        return {};
    // The rectangles collected here are in the felt viewport's coordinates; the constructor's
    // place callback shifts them for a bubble anchored elsewhere. For the message only the area of
    // its words counts, so the empty part of the label stays available.
    QList<QRect> kept;
    QRectF box;
    // The visible bids are joined into one rectangle, gaps included: bids spanning x 100 to 140
    // and x 300 to 340 keep x 100 to 340 clear.
    if (m_state.isBidsPhase)
        for (const BidItemX* bid : m_auction->bids())
            if (bid->isVisible())
                box |= bid->sceneBoundingRect();
    // With no visible bid the box is still empty and adds nothing. Mapping from the scene gives a
    // polygon, so its bounding rectangle is taken.
    if (!box.isEmpty())
        kept << m_views.board->mapFromScene(box).boundingRect();
    // The trick so far: the player follows the card led.
    QRectF trick;
    // Not limited to the card play phase: any visible card on the table is kept clear.
    for (const CardView* card : m_views.playedCards)
        if (card->isVisible())
            trick |= card->sceneBoundingRect();
    if (!trick.isEmpty())
        kept << m_views.board->mapFromScene(trick).boundingRect();
    // The words that tell the player what to do now ("PLAY_SOUTH").
    if (CenterTextItem* message = m_views.center ? m_views.center->messageLabel() : nullptr;
        message && message->isVisible() && !message->text().isEmpty())
        kept << m_views.board->mapFromScene(message->mapRectToScene(message->textRect())).boundingRect();
    return kept;
}

std::pair<QWidget*, QRect> GameViewControllerX::tooltipAnchor(TableTooltips::Anchor anchor) const {
    using A = TableTooltips::Anchor;
    // The side bar is a plain widget and not an item in the felt's scene, so it is answered before
    // the scene mapping below and in its own coordinates.
    if (anchor == A::SideBar) {
        QWidget* bar = m_views.right;
        return {bar, bar ? bar->rect() : QRect()};
    }
    // Stays null when the wanted part does not exist, which selects the whole board at the end.
    const QGraphicsItem* item = nullptr;
    if (m_views.center) {
        switch (anchor) {
        case A::FocusView:
            item = m_views.center->getFocusView();
            break;
        case A::TopLabel:
            item = m_views.center->getTopLabel();
            break;
        case A::RightLabel:
            item = m_views.center->getRightLabel();
            break;
        case A::LeftLabel:
            item = m_views.center->getLeftLabel();
            break;
        case A::BottomLabel:
            item = m_views.center->getBottomLabel();
            break;
        case A::TableCenter:
            item = m_views.center;
            break;
        case A::TrickCounters:
            item = m_views.center->focusLabels();
            break;
        // Nothing in the center answers to these two: the side bar was returned above, and the
        // hand is looked up after the switch because it does not depend on the center.
        case A::HandFocus:
        case A::SideBar:
            break;
        }
    }
    // Follows the current player, so the anchor moves from hand to hand as the turn passes.
    // Without a hand for that seat the item stays null.
    if (anchor == A::HandFocus)
        if (const HandDisplay* hand = handOfSeat(m_state.currentPlayer))
            item = hand->focusView();
    // Pointing at the whole board keeps the bubble usable when its target is absent. Otherwise the
    // item's rectangle is cut to the board: on a board 800 wide, a hand from x -50 to 200 gives an
    // anchor from x 0 to 200.
    if (!item || !m_views.board)
        return {m_views.board, m_views.board ? m_views.board->rect() : QRect()};
    // A hand's fan may reach past the board's edge; the bubble points at what is on screen.
    return {m_views.board, m_views.board->mapFromScene(item->sceneBoundingRect())
                               .boundingRect()
                               .intersected(m_views.board->rect())};
}

} // namespace qv
