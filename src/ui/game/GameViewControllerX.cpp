#include "ui/game/GameViewControllerX.h"
#include "ui/game/AuctionController.h"
#include "ui/game/CardPlayController.h"
#include "ui/game/DealEndNavigator.h"
#include "ui/game/MoveSender.h"
#include "ui/game/TrickClaimController.h"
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
#include "ui/game/TapisView.h"
#include "ui/kit/BidItemX.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/StopItemX.h"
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
const QString kWindowDidResize = QStringLiteral("kWindowDidResize");
const QString kWindowWillMiniaturize = QStringLiteral("kNotifWindowWillMiniaturize");
const QString kSettingsInvertNSChanged = QStringLiteral("kSettingsInvertNSChanged");
const QString kSettingsSouthDisplayChanged = QStringLiteral("kSettingsSouthDisplayChanged");
const QString kSettingsTableBrightnessChanged = QStringLiteral("kSettingsTableBrightnessChanged");
const QString kSettingsInvertNSEnabled = QStringLiteral("kSettingsInvertNSEnabled");

constexpr qreal kTableCenterZ = -1;

NotificationCenter& center() {
    return NotificationCenter::defaultCenter();
}

} // namespace

GameViewControllerX::GameViewControllerX(QWidget* parent)
    : QVXViewController(parent)
    , m_actions(new GameTableActions(this))
    , m_advice(new TableAdvice(this))
    , m_voice(new TableVoice(this))
    , m_tooltips({
          [](const QString& key) {
              return TableBubbles::installed() && QVTooltipManager::sharedInstance().canShowWithTooltip(key);
          },
          [](const QString& key) { QVTooltipManager::sharedInstance().hasShownWithTooltip(key); },
          [this](const TableTooltips::Bubble& bubble, std::function<void()> closed) {
              const auto [view, rect] = tooltipAnchor(bubble.anchor);
              if (TableBubbles* bubbles = TableBubbles::installed())
                  bubbles->addBubble(L(bubble.textKey), view, rect, bubble.edge, bubble.playerPos,
                                     std::move(closed));
          },
          [] {
              if (TableBubbles* bubbles = TableBubbles::installed())
                  bubbles->startBubbles();
          },
      })
    , m_auction(std::make_unique<AuctionController>(*this, m_state))
    , m_cardPlay(std::make_unique<CardPlayController>(*this, m_state))
    , m_tricks(std::make_unique<TrickClaimController>(*this, m_state))
    , m_dealEnd(std::make_unique<DealEndNavigator>(*this, m_state))
    , m_sender(std::make_unique<MoveSender>(*this, m_state)) {
    m_tricks->m_collectionTimer.setSingleShot(true);
    connect(&m_tricks->m_collectionTimer, &QTimer::timeout, this, [this] { collectTrick(); });
}

GameViewControllerX::~GameViewControllerX() {
    if (m_contractSetViewController) {
        m_contractSetViewController->setGameViewController(nullptr);
        m_contractSetViewController->deleteLater();
    }
    // The hands go before the felt's scene that holds their cards.
    teardown();
    center().removeObserver(this);
    QVLog::verbose(QStringLiteral("dealloc gameviewController"));
}

GameViewControllerX* GameViewControllerX::fromSetup(const GameTableSetup& setup) {
    GameViewControllerX* screen = nullptr;
    if (ScreenFactory::isRegistered(kScreenClass))
        screen = qobject_cast<GameViewControllerX*>(ScreenFactory::create(kScreenClass));
    if (!screen)
        screen = new GameViewControllerX;
    screen->setSetup(setup);
    return screen;
}

void GameViewControllerX::registerScreen() {
    ScreenFactory::registerScreen(kScreenClass, [] { return new GameViewControllerX; });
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
    m_state.viewerDeal = m_state.deal && m_state.deal->isClosed() ? m_state.deal : nullptr;
}

QWidget* GameViewControllerX::boardView() const {
    return m_boardView;
}

void GameViewControllerX::initView() {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_boardView = new TapisView(this);
    m_boardView->setObjectName(QStringLiteral("boardView"));
    layout->addWidget(m_boardView, 1);
    m_rightView = new QWidget(this);
    m_rightView->setObjectName(QStringLiteral("rightView"));
    layout->addWidget(m_rightView);
    connect(m_boardView, &TapisView::tapisTouched, this, [this] { tapisTouched(); });
    connect(m_boardView, &TapisView::resized, this, [this] {
        updateFrames();
        updateDealNum();
    });
}

void GameViewControllerX::resizeEvent(QResizeEvent* event) {
    QVXViewController::resizeEvent(event);
    updateSideBarFrame();
}

// ---- Lifecycle ----

void GameViewControllerX::viewDidAppear() {
    loadViewIfNeeded();
    QVXViewController::viewDidAppear();
    const PlayerSettingsPtr settings = m_services.playerSettings();
    m_boardView->setBrightness(settings ? settings->tableBrightness() : PlayerSettings().tableBrightness());
    if (m_openedDealReport)
        return;
    const PlayerInfoPtr player = m_services.player();
    m_state.nbPlayedDeals = player && player->stats() ? player->stats()->nbDealPlayed() : 0;
    subscribeWindow();
    if (m_miniaturized) {
        m_miniaturized = false;
        return;
    }
    buildTable();
}

void GameViewControllerX::viewWillDisappear() {
    QVXViewController::viewWillDisappear();
    if (m_miniaturized)
        return;
    QVXSoundManager::sharedManager().startMusic();
    teardown();
    center().removeObserver(this);
}

void GameViewControllerX::subscribeWindow() {
    // Made on every appearance: the previous ones go first so that they never pile up.
    center().removeObserver(this, kWindowDidResize);
    center().removeObserver(this, kWindowWillMiniaturize);
    center().addObserver(kWindowDidResize, this, [this](const Notification&) { windowDidResize(); });
    center().addObserver(kWindowWillMiniaturize, this,
                         [this](const Notification&) { windowWillMiniaturize(); });
}

void GameViewControllerX::unsubscribeTable() {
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
    teardown();
    m_state.isViewer = m_state.viewerDeal != nullptr || m_state.deal->isClosed();
    if (m_state.isViewer) {
        // The hands hold every card; the tricks come from the finished deal step by step.
        if (!m_state.viewerDeal)
            m_state.viewerDeal = m_state.deal;
        m_state.deal = std::make_shared<Deal>();
        m_state.deal->setupDistributionFromDealForViewer(*m_state.viewerDeal);
        m_state.deal->setIsClosed(true);
        m_viewer = new GameViewerController(this);
    }
    const PlayerInfoPtr player = m_services.player();
    const qint64 signedIn = player ? player->playerID() : -1;
    if (m_state.table->playerForPlayerID(signedIn) != -1) {
        m_state.playerID = signedIn;
    } else {
        const GamePlayerPtr south = m_state.table->getPlayer(2);
        m_state.playerID = south ? south->playerID() : -1;
    }
    createSideBar();
    windowDidResize();

    m_state.isMultiplayer = m_state.table->isMultiplayer();
    m_state.playerOnTable = qint32(m_state.table->playerForPlayerID(m_state.playerID));
    m_state.displaySouthInLine =
        m_services.playerSettings() && m_services.playerSettings()->displaySouthInLine();
    m_state.currentPlayer = m_state.deal->currentPlayer();
    GameEventPump::Setup setup{m_state.gameID.value_or(QString()),
                               m_state.table->ID(),
                               m_state.deal,
                               m_state.table,
                               m_state.playerID,
                               m_state.isMultiplayer,
                               m_state.isViewer};
    m_pump = new GameEventPump(std::move(setup), this, this);
    m_pump->setInterval(m_pumpInterval);

    createHands();
    m_state.isBidsPhase = !m_state.isViewer && !m_state.deal->contract().has_value();
    const bool invertNS = m_services.settings().invertNS();
    m_state.invertDead = GameTableRules::invertDead(m_state.isViewer, m_state.playerID != signedIn,
                                                    m_state.isBidsPhase, m_state.isMultiplayer, invertNS,
                                                    m_state.deal->declarant(), m_state.playerOnTable);
    addTableCenter();
    fillHands();
    center().post(kSettingsInvertNSEnabled, nullptr, {{QStringLiteral("invertNSEnabled"), false}});
    subscribeTable();
    m_built = true;
    createSideBarContent();

    layoutHands(m_animationsEnabled);
    if (!m_state.isBidsPhase)
        redrawTrickInProgress();
    QVXSoundManager::sharedManager().stopMusic();
    QVXSoundManager::sharedManager().playDistri();
    m_voice->stop();
    m_tooltips.setViewer(m_state.isViewer);
    m_tooltips.setFinishedDealNumber(QVTooltipManager::sharedInstance().finishedDealNumber());
    m_advice->createButton();
    if (m_state.isViewer) {
        m_viewer->start();
        if (m_tricks->m_claimButton)
            m_tricks->m_claimButton->setEnabled(true);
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

void GameViewControllerX::teardown() {
    delete m_viewer;
    m_viewer = nullptr;
    if (m_pump) {
        // The pump may be handing over the event that ends the table: it goes once that returns.
        m_pump->stop();
        m_pump->deleteLater();
        m_pump = nullptr;
    }
    if (m_boardView)
        m_boardView->hideActivityIndicator();
    unsubscribeTable();
    for (HandDisplay*& hand : m_playersHand) {
        if (hand) {
            hand->removeAllCards();
            delete hand;
        }
        hand = nullptr;
    }
    qDeleteAll(m_playedCards);
    m_playedCards.clear();
    m_tricks->m_collectionTimer.stop();
    removeAuctionViews();
    qDeleteAll(m_auction->m_bids);
    m_auction->m_bids.clear();
    delete m_tableCenter; // the deal-number line goes with it
    m_tableCenter = nullptr;
    m_dealNumLabel = nullptr;
    m_built = false;
}

void GameViewControllerX::createHands() {
    for (HandDisplay*& hand : m_playersHand)
        hand = new HandDisplay(m_boardView->boardScene(), this, this, this);
}

void GameViewControllerX::fillHands() {
    const qint64 own =
        m_state.table->positionForPlayer(m_state.playerOnTable, m_state.playerID, m_state.invertDead);
    const qint64 partnerSeat = Table::partnerForPlayer(m_state.playerOnTable);
    const qint64 partner =
        m_state.table->positionForPlayer(partnerSeat, m_state.playerID, m_state.invertDead);
    const bool partnerDeclares = m_state.deal->declarant() != -1 && m_state.deal->declarant() == partnerSeat;
    static constexpr std::array<qint64, 4> kBidsOrder{2, 1, 3, 0};
    static constexpr std::array<qint64, 4> kPlayOrder{1, 3, 0, 2};
    for (qint64 position : m_state.isBidsPhase ? kBidsOrder : kPlayOrder) {
        const qint64 seat = m_state.table->playerAtPosition(position, m_state.playerID, m_state.invertDead);
        const bool back = GameTableRules::showBack(position, m_state.isBidsPhase, m_state.isViewer, own,
                                                   partner, partnerDeclares);
        m_playersHand[size_t(position)]->createCardsForPlayer(seat, position, m_state.table, m_state.deal,
                                                              m_state.playerID, m_state.invertDead, back);
    }
}

void GameViewControllerX::layoutHands(bool animated) {
    const double scale = scaleFactor();
    const QRectF rect = tableRect();
    if (m_state.isBidsPhase) {
        m_playersHand[2]->updateWithType(southDisplayType(), true, true, {}, 0, nullptr, animated, scale,
                                         rect);
        m_playersHand[2]->setOriginalDisplayType(southDisplayType());
        for (int position : {0, 1, 3}) {
            m_playersHand[size_t(position)]->updateWithType(6, false, true, {}, 0, nullptr, false, scale,
                                                            rect);
            m_playersHand[size_t(position)]->setOriginalDisplayType(6);
        }
        return;
    }
    for (int position = 0; position < 4; ++position) {
        const qint64 type = position == 2 && !m_state.isViewer ? southDisplayType() : 6;
        m_playersHand[size_t(position)]->updateWithType(type, false, false, {}, 0, nullptr, animated, scale,
                                                        rect);
        m_playersHand[size_t(position)]->setOriginalDisplayType(type);
    }
    if (!m_state.deal->playedCards().isEmpty()) {
        const qint64 dummy = m_state.table->positionForPlayer(m_state.deal->deadPlayer(), m_state.playerID,
                                                              m_state.invertDead);
        if (dummy >= 0 && dummy < 4) {
            HandDisplay* hand = m_playersHand[size_t(dummy)];
            hand->showAllCardsFront();
            hand->updateWithType(0, true, false, {}, 0, nullptr, animated, scale, rect);
            hand->setOriginalDisplayType(0);
        }
    }
}

void GameViewControllerX::redrawTrickInProgress() {
    const QList<CardPtr>& played = m_state.deal->playedCards();
    const qint64 count = GameTableRules::cardsOfTrickInProgress(played.size());
    const double scale = scaleFactor() * 0.5 * 0.9;
    const QSizeF size(std::round(CardView::cardSize().width() * scale),
                      std::round(CardView::cardSize().height() * scale));
    const quint64 back = m_services.settings().cardBackIndex();
    const qreal height = m_boardView->boardScene()->sceneRect().height();
    for (qsizetype i = played.size() - count; i < played.size(); ++i) {
        const Card& source = *played.at(i);
        auto card = std::make_shared<Card>(source.value(), source.color(), source.player());
        const TableGeometry::Placement place = placement().playedCard(source.player());
        const QPointF centre = TableSpace::toScene(place.center, height);
        auto* view = new CardView(QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size), card,
                                  back, true);
        view->setDelegate(this);
        view->showFront();
        m_playedCards.append(view);
        view->setTag(int(m_playedCards.size() + 5));
        view->setZValue(view->tag());
        view->setAngle(place.angle);
        m_boardView->boardScene()->addItem(view);
    }
}

// ---- Settings and window ----

qint64 GameViewControllerX::southDisplayType() const {
    return GameTableRules::southDisplayType(m_state.displaySouthInLine);
}

void GameViewControllerX::windowDidResize() {
    updateSideBarFrame();
    updateFrames();
    updateDealNum();
    update();
}

void GameViewControllerX::contrastChanged(const Notification& notification) {
    const QVariant value = notification.userInfo.value(QStringLiteral("value"));
    if (!value.isValid() || !m_boardView)
        return;
    m_boardView->setBrightness(value.toDouble());
}

void GameViewControllerX::settingsChanged() {
    if (!m_built)
        return;
    const PlayerSettingsPtr settings = m_services.playerSettings();
    const bool invertNS = settings ? settings->invertNS() : PlayerSettings().invertNS();
    const bool inLine = settings && settings->displaySouthInLine();
    const bool invert =
        GameTableRules::invertDead(false, false, m_state.isBidsPhase, m_state.isMultiplayer, invertNS,
                                   m_state.deal->declarant(), m_state.playerOnTable);
    if (invert == m_state.invertDead && inLine == m_state.displaySouthInLine)
        return;
    const qint64 asked = m_state.deal->currentPlayer();
    if (!m_cardPlay->m_cardToBeConfirmed) {
        applySettingsChange(invert, inLine, asked);
        return;
    }
    QPointer<GameViewControllerX> self(this);
    cancelPendingCard([self, invert, inLine, asked] {
        if (self && !self->m_state.closed && self->m_built)
            self->applySettingsChange(invert, inLine, asked);
    });
}

void GameViewControllerX::applySettingsChange(bool invert, bool inLine, qint64 asked) {
    unselectHand();
    m_state.invertDead = invert;
    m_state.displaySouthInLine = inLine;
    const double scale = scaleFactor();
    const QRectF rect = tableRect();
    if (m_state.isBidsPhase) {
        const qint64 type = m_state.isViewer ? 6 : southDisplayType();
        m_playersHand[2]->updateWithType(type, false, true, {}, 0, nullptr, m_animationsEnabled, scale, rect);
        m_playersHand[2]->setOriginalDisplayType(type);
        return;
    }
    if (m_tableCenter) {
        // The focus goes back to the seat that was to play, once the labels have moved.
        m_tableCenter->setInvertDead(m_state.invertDead);
        QPointer<TableCenterView> centre(m_tableCenter);
        const qint32 position = positionOfPlayer(asked);
        const bool canPlay =
            m_state.deal->userCanPlay(m_state.table, asked, m_state.playerID, m_state.isMultiplayer);
        m_tableCenter->updateLabelsToFrame(toBoard(rect), m_animationsEnabled, [centre, position, canPlay] {
            if (centre)
                centre->focusPlayer(position, canPlay, false);
        });
    }
    const qint64 played = m_state.deal->playedCardNumber();
    const qint32 dummy = played > 0 ? positionOfPlayer(m_state.deal->deadPlayer()) : -1;
    const qint64 partnerSeat = Table::partnerForPlayer(m_state.playerOnTable);
    const bool partnerDeclares = m_state.deal->declarant() != -1 && m_state.deal->declarant() == partnerSeat;
    for (qint64 position : {1, 3, 0, 2}) {
        const qint64 seat = m_state.table->playerAtPosition(position, m_state.playerID, m_state.invertDead);
        const bool back = GameTableRules::showBackForPlayerPosition(
            position, false, false, positionOfPlayer(m_state.playerOnTable), positionOfPlayer(partnerSeat),
            partnerDeclares, dummy, played);
        HandDisplay* hand = recreateHand(seat, position, back);
        qint64 type = 6;
        if (position == dummy)
            type = 0;
        else if (position == 2 && !m_state.isViewer)
            type = southDisplayType();
        hand->updateWithType(type, false, false, {}, 0, nullptr, m_animationsEnabled, scale, rect);
        hand->setOriginalDisplayType(type);
    }
    BoardStacking::sortByTag(m_boardView->boardScene());
    // The trick in progress follows the new orientation.
    updateFrames();
}

// ---- Layout ----

double GameViewControllerX::scaleFactor() const {
    return placement().scaleFactor();
}

TablePlacement GameViewControllerX::placement() const {
    if (!m_boardView)
        return {QSizeF(), 0.0, m_state};
    return {QSizeF(m_boardView->viewport()->size()), m_boardView->boardScene()->sceneRect().height(),
            m_state};
}

QRectF GameViewControllerX::tableRect() const {
    return placement().tableRect();
}

double GameViewControllerX::playedBidSize() const {
    return placement().bidSize();
}

void GameViewControllerX::createSideBar() {
    if (m_rightView->graphicsEffect())
        return;
    m_rightView->setAutoFillBackground(true);
    QPalette palette = m_rightView->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_rightView->setPalette(palette);
    auto* shadow = new QGraphicsDropShadowEffect(m_rightView);
    shadow->setColor(Qt::black);
    shadow->setBlurRadius(10);
    shadow->setOffset(0, 0);
    m_rightView->setGraphicsEffect(shadow);
}

void GameViewControllerX::createSideBarContent() {
    delete m_sideTabBarController;
    auto* container = new GameSideBarContainerViewController(m_rightView);
    container->setObjectName(QStringLiteral("content"));
    container->setParentController(this);
    container->setup();
    if (!m_rightView->layout()) {
        auto* layout = new QVBoxLayout(m_rightView);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    m_rightView->layout()->addWidget(container);
    m_sideTabBarController = container;
    if (GameSideBarViewController* game = sideBar()) {
        const PlayerInfoPtr player = m_services.player();
        game->setSignedInPlayerID(player ? player->playerID() : -1);
        setClaimButton(game->getClaimButton());
    }
}

GameSideBarContainerViewController* GameViewControllerX::sideTabBarController() const {
    return m_sideTabBarController;
}

GameSideBarViewController* GameViewControllerX::sideBar() const {
    return m_sideTabBarController ? m_sideTabBarController->gameSideBar() : nullptr;
}

void GameViewControllerX::updateSideBarFrame() {
    if (m_rightView)
        m_rightView->setFixedWidth(int(TableGeometry::sideBarWidth(width())));
}

void GameViewControllerX::addTableCenter() {
    delete m_tableCenter;
    m_dealNumLabel = nullptr;
    m_tableCenter = new TableCenterView(toBoard(tableRect()), m_state.table, m_state.playerID,
                                        m_state.invertDead, m_state.isViewer ? viewerDeal() : m_state.deal,
                                        m_state.isMultiplayer, m_state.isViewer);
    m_tableCenter->setZValue(kTableCenterZ);
    BoardStacking::setTag(m_tableCenter, -1);
    connect(m_tableCenter, &TableCenterView::tableCenterTouched, this, [this] { tableCenterTouched(); });
    m_boardView->boardScene()->addItem(m_tableCenter);
    m_tableCenter->setLabels(false);
    updateFrames();
    updateDealNum();
    createBiddingBox();
}

QString GameViewControllerX::dealNumText() const {
    const QString title = L(QStringLiteral("Vulnerability:"));
    QString text;
    switch (m_state.deal->vulnerability().unicode()) {
    case 'L':
        text = Localization::format(QStringLiteral("%@ %@"), {title, L(QStringLiteral("None"))});
        break;
    case 'N':
        text = Localization::format(QStringLiteral("%@ %@/%@"),
                                    {title, L(QStringLiteral("N")), L(QStringLiteral("S"))});
        break;
    case 'E':
        text = Localization::format(QStringLiteral("%@ %@/%@"),
                                    {title, L(QStringLiteral("E")), L(QStringLiteral("W"))});
        break;
    case 'A':
        text = Localization::format(QStringLiteral("%@ %@"), {title, L(QStringLiteral("All"))});
        break;
    default:
        text = Localization::format(QStringLiteral("%@ -"), {title});
        break;
    }
    if (!m_state.tournament || m_state.tournament->dealCount() < 2)
        return text;
    const qint32 index = m_state.tournament->indexOfDeal(m_state.deal->dealID().value_or(QString()));
    return Localization::format(QStringLiteral("%@ %i/%li - %@"),
                                {L(QStringLiteral("Deal")), index, m_state.tournament->dealCount(), text});
}

void GameViewControllerX::updateDealNum() {
    if (!m_tableCenter || !m_state.deal)
        return;
    if (!m_state.isBidsPhase) {
        if (m_dealNumLabel)
            m_dealNumLabel->setVisible(false);
        return;
    }
    if (!m_dealNumLabel) {
        m_dealNumLabel = new QGraphicsSimpleTextItem(dealNumText(), m_tableCenter);
        m_dealNumLabel->setBrush(QVColors::orange());
        m_dealNumLabel->setFont(UIDefs::fontOfSize(14));
    }
    placeDealNum();
}

void GameViewControllerX::placeDealNum() {
    // The line's frame is (25, 31, width - 50, 22) from the centre's lower left corner.
    const QRectF centre = m_tableCenter->boundingRect();
    const QRectF frame(centre.left() + 25, centre.bottom() - 31 - 22, centre.width() - 50, 22);
    const QRectF text = m_dealNumLabel->boundingRect();
    m_dealNumLabel->setPos(std::round(frame.center().x() - text.width() / 2),
                           std::round(frame.center().y() - text.height() / 2));
}

void GameViewControllerX::updateFrames() {
    if (!m_tableCenter || !m_boardView)
        return;
    const QRectF rect = tableRect();
    const double scale = scaleFactor();
    m_tableCenter->setFrame(toBoard(rect));
    for (HandDisplay* hand : m_playersHand) {
        if (hand)
            hand->updateFrames(m_state.isBidsPhase, {}, scale, rect);
    }
    updateBids();
    updatePlayedBidsPositions();
    if (!m_state.isBidsPhase) {
        const qreal height = m_boardView->boardScene()->sceneRect().height();
        const QSizeF size = CardView::cardSize() * (scale * 0.5 * 0.9);
        for (CardView* view : std::as_const(m_playedCards)) {
            const TableGeometry::Placement place = placement().playedCard(view->card()->player());
            const QPointF centre = TableSpace::toScene(place.center, height);
            if (view->isAnimating())
                continue; // a card on its way takes its place when it lands
            view->setAngle(0);
            view->setFrame(
                QRectF(centre - QPointF(std::round(size.width() / 2), std::round(size.height() / 2)),
                       QSizeF(std::round(size.width()), std::ceil(size.height()))));
            view->setAngle(place.angle);
        }
    }
}

// ---- Start ----

void GameViewControllerX::startGame() {
    ConventionManager& conventions = m_services.core().conventions();
    const qint64 current = conventions.getBidsProfile();
    const PlayerInfoPtr player = m_services.player();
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
    if (m_boardView)
        m_boardView->showActivityIndicator();
    QPointer<GameViewControllerX> self(this);
    m_services.start(
        m_state.gameID.value_or(QString()), sendConvention, [self](bool ok, const ErrorPtr& error) {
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
                events->setTableID(self->m_state.table->ID());
                events->setPollingFrequency(EventManager::PollingFrequency::fast);
            }
            self->m_state.currentPlayer = self->m_state.deal->currentPlayer();
            if (self->m_state.isMultiplayer && self->m_state.currentPlayer != -1)
                self->setCurrentPlayer(self->m_state.currentPlayer);
            self->m_pump->start();
            self->setProcessEvent(true);
        });
}

void GameViewControllerX::setPumpInterval(int milliseconds) {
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
    if (m_state.closed)
        return;
    // A trick waiting for collection goes at once; no timer or move reaches the table after.
    m_tricks->m_waitingForTrickCollection = false;
    for (CardView* view : std::as_const(m_playedCards))
        view->finishAnimations();
    stopTimersAndAnimations();
    m_voice->stop();
    m_state.closed = true;
    if (!m_state.isViewer) {
        if (EventManager* events = m_services.events())
            events->setTableID(-1);
    }
    QVXMainWindowController::wController().showMain();
}

void GameViewControllerX::eventsReceived(const Notification& notification) {
    const QVEventPtr event = notification.userInfo.value(QStringLiteral("event")).value<QVEventPtr>();
    if (!event || !m_state.gameID) // without a game id no event is ours
        return;
    // The table may be gone by the time the main queue runs this.
    QPointer<GameViewControllerX> self(this);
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
    if (m_services.infoPopup)
        m_services.infoPopup(title, message, button, std::move(handler));
}

// ---- Event handlers ----

void GameViewControllerX::playerID(qint64 playerID, qint32 stateChangedTo) {
    QVLog::info(QStringLiteral("stateChangedTo"));
    if (const GamePlayerPtr player = m_state.table ? m_state.table->getPlayerWithID(playerID) : nullptr)
        player->setPlayerStatus(stateChangedTo);
}

void GameViewControllerX::playerLeftGame(qint64 playerID) {
    if (playerID == m_state.playerID)
        return;
    showInfoPopup(L(QStringLiteral("Information")), L(QStringLiteral("TableAdminHasWithdraw")),
                  L(QStringLiteral("Ok")), [self = QPointer<GameViewControllerX>(this)] {
                      if (self)
                          self->close();
                  });
}

// ---- Auction ----

void GameViewControllerX::setCurrentPlayer(qint64 seat) {
    return m_cardPlay->setCurrentPlayer(seat);
}

void GameViewControllerX::gameEngineError() {
    showInfoPopup(L(QStringLiteral("Error")), L(QStringLiteral("Game engine error")), L(QStringLiteral("Ok")),
                  {});
}

void GameViewControllerX::playBid(const QVBid& box) {
    return m_auction->playBid(box);
}

void GameViewControllerX::playBid(const QString& text, unsigned retryCounter) {
    return m_sender->playBid(text, retryCounter);
}

void GameViewControllerX::sendFailed(const ErrorPtr& error, unsigned attemptsLeft,
                                     std::function<void()> retry) {
    return m_sender->sendFailed(error, attemptsLeft, std::move(retry));
}

void GameViewControllerX::cardPlayed(const CardPtr& card) {
    return m_cardPlay->cardPlayed(card);
}

void GameViewControllerX::contractSet(const Contract& contract) {
    return m_auction->contractSet(contract);
}

void GameViewControllerX::endBids(const Contract& contract) {
    return m_auction->endBids(contract);
}

void GameViewControllerX::removeAuctionViews() {
    return m_auction->removeAuctionViews();
}

void GameViewControllerX::startCards() {
    m_state.contractDisplayed = false;
    if (m_contractSetViewController) {
        m_contractSetViewController->setGameViewController(nullptr);
        m_contractSetViewController->deleteLater();
    }
    removeAuctionViews();
    qDeleteAll(m_auction->m_bids);
    m_auction->m_bids.clear();
    updateDealNum();
    const PlayerInfoPtr player = m_services.player();
    const qint64 signedIn = player ? player->playerID() : -1;
    const bool invertNS = m_services.settings().invertNS();
    m_state.invertDead = GameTableRules::invertDead(m_state.isViewer, signedIn != m_state.playerID,
                                                    m_state.isBidsPhase, m_state.isMultiplayer, invertNS,
                                                    m_state.deal->declarant(), m_state.playerOnTable);
    setTouchEnabled(false);
    setProcessEvent(false);
    updateFrames();

    for (qint64 position : {1, 3, 0}) {
        const qint64 seat = m_state.table->playerAtPosition(position, m_state.playerID, m_state.invertDead);
        recreateHand(seat, position, showBackForPlayerPosition(position));
    }
    if (m_state.invertDead) {
        const qint64 seat = m_state.table->playerAtPosition(2, m_state.playerID, m_state.invertDead);
        m_playersHand[2]->createCardsForPlayer(seat, 2, m_state.table, m_state.deal, m_state.playerID,
                                               m_state.invertDead, false);
    }
    const double scale = scaleFactor();
    const QRectF rect = tableRect();
    for (qint64 position = 0; position < 4; ++position) {
        const qint64 type = position == 2 ? southDisplayType() : 6;
        m_playersHand[size_t(position)]->updateWithType(type, false, false, {}, 0, nullptr,
                                                        m_animationsEnabled, scale, rect);
        m_playersHand[size_t(position)]->setOriginalDisplayType(type);
    }
    BoardStacking::sortByTag(m_boardView->boardScene());
    if (GameSideBarViewController* game = sideBar())
        game->update();
    // Clicks and events come back once the table centre's labels have moved.
    QPointer<GameViewControllerX> self(this);
    auto moved = [self] {
        if (!self || self->m_state.closed)
            return;
        self->setTouchEnabled(true);
        self->setProcessEvent(true);
    };
    if (!m_tableCenter) {
        QTimer::singleShot(0, this, moved);
        return;
    }
    m_tableCenter->unfocusAllPlayer(true);
    m_tableCenter->removeBids();
    m_tableCenter->updateWonLostTrickLabels(true);
    m_tableCenter->setInvertDead(m_state.invertDead);
    m_tableCenter->updateLabelsToFrame(toBoard(tableRect()), m_animationsEnabled, moved);
}

HandDisplay* GameViewControllerX::recreateHand(qint64 seat, qint64 position, bool back) {
    HandDisplay* hand = m_playersHand[size_t(position)];
    hand->createCardsForPlayer(seat, position, m_state.table, m_state.deal, m_state.playerID,
                               m_state.invertDead, back);
    if (back)
        hand->showAllCardsBack();
    else
        hand->showAllCardsFront();
    return hand;
}

bool GameViewControllerX::showBackForPlayerPosition(qint64 position) const {
    const qint64 partnerSeat = Table::partnerForPlayer(m_state.playerOnTable);
    const bool partnerDeclares = m_state.deal->declarant() != -1 && m_state.deal->declarant() == partnerSeat;
    return GameTableRules::showBackForPlayerPosition(
        position, false, m_state.isViewer, positionOfPlayer(m_state.playerOnTable),
        positionOfPlayer(partnerSeat), partnerDeclares, positionOfPlayer(m_state.deal->deadPlayer()),
        m_state.deal->playedCardNumber());
}

void GameViewControllerX::tournamentFinished() {
    return m_dealEnd->tournamentFinished();
}

void GameViewControllerX::receivedAdvice(const QString& advice) {
    m_advice->receivedAdvice(advice);
}

// ---- Bidding box and played bids ----

float GameViewControllerX::getBidSize() const {
    return m_auction->getBidSize();
}

TableGeometry::BidRowFrame GameViewControllerX::bidRowFrame() const {
    return m_auction->bidRowFrame();
}

QRectF GameViewControllerX::toBoard(const QRectF& tableRectangle) const {
    return placement().toBoard(tableRectangle);
}

QPointF GameViewControllerX::toBoard(const QPointF& tablePoint) const {
    return placement().toBoard(tablePoint);
}

void GameViewControllerX::createBiddingBox() {
    return m_auction->createBiddingBox();
}

void GameViewControllerX::updateBids() {
    return m_auction->updateBids();
}

void GameViewControllerX::updateBidsForPlayer(qint64 seat) {
    return m_auction->updateBidsForPlayer(seat);
}

void GameViewControllerX::bidTouched(BidItemX* view) {
    return m_auction->bidTouched(view);
}

void GameViewControllerX::selectBid(BidItemX* view) {
    return m_auction->selectBid(view);
}

void GameViewControllerX::unSelectBid(BidItemX* view) {
    return m_auction->unSelectBid(view);
}

BidItemX* GameViewControllerX::lastBidFromPlayer(qint64 seat) const {
    return m_auction->lastBidFromPlayer(seat);
}

TableGeometry::Placement GameViewControllerX::playedBidPlacement(qint64 index, bool flag) const {
    return m_auction->playedBidPlacement(index, flag);
}

void GameViewControllerX::updatePlayedBidsPositions() {
    return m_auction->updatePlayedBidsPositions();
}

void GameViewControllerX::updateStopsAndAlerts() {
    return m_auction->updateStopsAndAlerts();
}

StopItemX* GameViewControllerX::addFlag(const QVBid& bid, qint64 index, bool alert) {
    return m_auction->addFlag(bid, index, alert);
}

void GameViewControllerX::removeFlags(qint64 seat) {
    return m_auction->removeFlags(seat);
}

void GameViewControllerX::stopTouched(StopItemX* flag) {
    return m_auction->stopTouched(flag);
}

void GameViewControllerX::bidPlayed(const QVBidPtr& bid) {
    return m_auction->bidPlayed(bid);
}

// ---- Card play ----

void GameViewControllerX::setTouchEnabled(bool enabled) {
    return m_cardPlay->setTouchEnabled(enabled);
}

BidItemX* GameViewControllerX::selectedBid() const {
    return m_auction->selectedBid();
}

HandDisplay* GameViewControllerX::selectedHand() const {
    return m_cardPlay->selectedHand();
}

CardView* GameViewControllerX::cardToBeConfirmed() const {
    return m_cardPlay->cardToBeConfirmed();
}

qint32 GameViewControllerX::positionOfPlayer(qint64 seat) const {
    return m_state.table
               ? qint32(m_state.table->positionForPlayer(seat, m_state.playerID, m_state.invertDead))
               : -1;
}

HandDisplay* GameViewControllerX::handOfSeat(qint64 seat) const {
    const qint32 position = positionOfPlayer(seat);
    return position >= 0 && position < 4 ? m_playersHand[size_t(position)] : nullptr;
}

double GameViewControllerX::animationSpeed() const {
    return m_services.settings().animationSpeed();
}

double GameViewControllerX::playedCardScale() const {
    return placement().playedCardScale();
}

void GameViewControllerX::postInvertNSEnabled(bool enabled) {
    center().post(kSettingsInvertNSEnabled, this, {{QStringLiteral("invertNSEnabled"), enabled}});
}

void GameViewControllerX::layoutOriginal(HandDisplay* hand, std::function<void()> completion) {
    return m_cardPlay->layoutOriginal(hand, std::move(completion));
}

void GameViewControllerX::preselectSuit(HandDisplay* hand, qint64 color) {
    return m_cardPlay->preselectSuit(hand, color);
}

void GameViewControllerX::playLastCardForHand(HandDisplay* hand, qint64 color) {
    return m_cardPlay->playLastCardForHand(hand, color);
}

QRectF GameViewControllerX::tableCenterSceneRect() const {
    return m_tableCenter ? m_tableCenter->frame() : QRectF();
}

void GameViewControllerX::cardTouched(CardView* view) {
    return m_cardPlay->cardTouched(view);
}

void GameViewControllerX::pendCard(CardView* view) {
    return m_cardPlay->pendCard(view);
}

void GameViewControllerX::cancelPendingCard(std::function<void()> completion) {
    return m_cardPlay->cancelPendingCard(std::move(completion));
}

void GameViewControllerX::unselectHand() {
    return m_cardPlay->unselectHand();
}

void GameViewControllerX::tapisTouched() {
    return m_cardPlay->tapisTouched();
}

void GameViewControllerX::unselectOnClick() {
    return m_cardPlay->unselectOnClick();
}

void GameViewControllerX::playCard(const Card& card) {
    return m_cardPlay->playCard(card);
}

void GameViewControllerX::playCard(const QString& text, unsigned retryCounter) {
    return m_sender->playCard(text, retryCounter);
}

// ---- Tricks ----

void GameViewControllerX::endTrick(qint64 winner) {
    return m_tricks->endTrick(winner);
}

void GameViewControllerX::collectTrick() {
    return m_tricks->collectTrick();
}

void GameViewControllerX::collectTrickByPlayer(qint64 winner) {
    return m_tricks->collectTrickByPlayer(winner);
}

void GameViewControllerX::showCollectionRequired(bool show, bool centred) {
    return m_tricks->showCollectionRequired(show, centred);
}

void GameViewControllerX::showTableCenterMessage(const QString& message) {
    if (!m_tableCenter)
        return;
    if (message.isEmpty())
        m_tableCenter->hideMessage();
    else
        m_tableCenter->showMessage(message);
}

QString GameViewControllerX::tableCenterMessage() const {
    return m_tableCenter ? m_tableCenter->getMessage() : QString();
}

// ---- Claims ----

void GameViewControllerX::setClaimButton(QAbstractButton* button) {
    return m_tricks->setClaimButton(button);
}

bool GameViewControllerX::claimIsEnabled(bool canPlay) const {
    return m_tricks->claimIsEnabled(canPlay);
}

void GameViewControllerX::updateClaimButton() {
    return m_tricks->updateClaimButton();
}

void GameViewControllerX::claimButtonClicked() {
    return m_tricks->claimButtonClicked();
}

void GameViewControllerX::setClaimChoicesEnabled(bool enabled) {
    return m_tricks->setClaimChoicesEnabled(enabled);
}

void GameViewControllerX::claimTricks(qint64 numTricks) {
    return m_tricks->claimTricks(numTricks);
}

void GameViewControllerX::convertClaimIntoReport() {
    return m_tricks->convertClaimIntoReport();
}

void GameViewControllerX::spreadClaimedByPlayer(qint64 seat) {
    return m_tricks->spreadClaimedByPlayer(seat);
}

void GameViewControllerX::spreadAcceptedByPlayer(qint64 seat) {
    return m_tricks->spreadAcceptedByPlayer(seat);
}

void GameViewControllerX::gameClaimedByPlayer(qint64 seat, qint64 numTrick) {
    return m_tricks->gameClaimedByPlayer(seat, numTrick);
}

void GameViewControllerX::showAllCards() {
    return m_tricks->showAllCards();
}

void GameViewControllerX::touchedAfterClaim() {
    return m_tricks->touchedAfterClaim();
}

// ---- End of the deal ----

void GameViewControllerX::endGame(qint64 score) {
    return m_dealEnd->endGame(score);
}

void GameViewControllerX::finishedDeal() {
    return m_dealEnd->finishedDeal();
}

void GameViewControllerX::tableCenterTouched() {
    if (GameSideBarViewController* game = sideBar())
        game->unzoomBidsInSequence();
    hideReglette();
    updateSideAdvisorToLastPlayed();
    if (m_state.closed || !m_cardPlay->m_touchesEnabled)
        return;
    if (m_cardPlay->m_cardToBeConfirmed) {
        cancelPendingCard(nullptr);
        return;
    }
    if (m_tricks->m_waitingForTrickCollection) {
        m_tricks->m_collectionTimer.stop();
        m_tricks->m_waitingForTrickCollection = false;
        setTouchEnabled(false);
        collectTrickByPlayer(m_tricks->m_currentTrickWinner);
        return;
    }
    if (m_tricks->m_needTouchToContinue) {
        touchedAfterClaim();
        return;
    }
    unselectOnClick();
}

void GameViewControllerX::goToNextScreen() {
    return m_dealEnd->goToNextScreen();
}

void GameViewControllerX::stopTimersAndAnimations() {
    return m_dealEnd->stopTimersAndAnimations();
}

void GameViewControllerX::loadNextScreen() {
    return m_dealEnd->loadNextScreen();
}

void GameViewControllerX::restartReplay(QObject*, std::function<void()> onAccept) {
    m_actions->restartReplay(std::move(onAccept));
}

void GameViewControllerX::openNextScreen() {
    return m_dealEnd->openNextScreen();
}

bool GameViewControllerX::checkTournamentExpired(const ErrorPtr& error) {
    return m_dealEnd->checkTournamentExpired(error);
}

void GameViewControllerX::showChoicePopup(const QString& title, const QString& message, const QString& yes,
                                          const QString& no, std::function<void()> yesHandler,
                                          std::function<void()> noHandler) {
    if (m_services.choicePopup) {
        m_services.choicePopup(title, message, yes, no, std::move(yesHandler), std::move(noHandler));
        return;
    }
    QVXPopupManager::sharedManager().showChoicePopupOnCenterBoard(
        title, message, yes, no, std::move(yesHandler), std::move(noHandler));
}

void GameViewControllerX::showWarning(const QString& message) {
    showInfoPopup(L(QStringLiteral("Warning")), message, L(QStringLiteral("Close")), {});
}

// ---- Finished deal and bid meanings ----

qint64 GameViewControllerX::viewedPlayerID() const {
    const GamePlayerPtr player = m_viewer ? m_viewer->getPlayer() : nullptr;
    return player ? player->playerID() : 0;
}

QString GameViewControllerX::viewedPlayerPseudo() const {
    const GamePlayerPtr player = m_viewer ? m_viewer->getPlayer() : nullptr;
    return player ? player->pseudo().value_or(QString()) : QString();
}

bool GameViewControllerX::viewedPlayerHasAvatar() const {
    const GamePlayerPtr player = m_viewer ? m_viewer->getPlayer() : nullptr;
    return player && player->avatar();
}

void GameViewControllerX::showRegletteForBid(BidItemX* view, quint64 index) {
    if (!m_bidAdvisor)
        m_bidAdvisor = new GameBidAdvisor(this);
    m_bidAdvisor->showRegletteForBid(view, index);
}

void GameViewControllerX::hideReglette() {
    if (m_bidAdvisor)
        m_bidAdvisor->hideReglette();
}

void GameViewControllerX::updateSideAdvisorToLastPlayed() {
    if (!m_bidAdvisor)
        m_bidAdvisor = new GameBidAdvisor(this);
    m_bidAdvisor->updateSideAdvisorToLastPlayed();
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

std::pair<QWidget*, QRect> GameViewControllerX::tooltipAnchor(TableTooltips::Anchor anchor) const {
    using A = TableTooltips::Anchor;
    if (anchor == A::SideBar) {
        QWidget* bar = m_rightView;
        return {bar, bar ? bar->rect() : QRect()};
    }
    const QGraphicsItem* item = nullptr;
    if (m_tableCenter) {
        switch (anchor) {
        case A::FocusView:
            item = m_tableCenter->getFocusView();
            break;
        case A::TopLabel:
            item = m_tableCenter->getTopLabel();
            break;
        case A::RightLabel:
            item = m_tableCenter->getRightLabel();
            break;
        case A::LeftLabel:
            item = m_tableCenter->getLeftLabel();
            break;
        case A::BottomLabel:
            item = m_tableCenter->getBottomLabel();
            break;
        case A::TableCenter:
            item = m_tableCenter;
            break;
        case A::TrickCounters:
            item = m_tableCenter->focusLabels();
            break;
        case A::HandFocus:
        case A::SideBar:
            break;
        }
    }
    if (anchor == A::HandFocus)
        if (const HandDisplay* hand = handOfSeat(m_state.currentPlayer))
            item = hand->focusView();
    if (!item || !m_boardView)
        return {m_boardView, m_boardView ? m_boardView->rect() : QRect()};
    return {m_boardView, m_boardView->mapFromScene(item->sceneBoundingRect()).boundingRect()};
}

} // namespace qv
