#include "ui/game/GameViewControllerX.h"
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

PlayerSettingsPtr playerSettings() {
    const PlayerInfoPtr player = QVCore::sharedCore().player();
    return player ? player->settings() : nullptr;
}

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
      }) {
    m_collectionTimer.setSingleShot(true);
    connect(&m_collectionTimer, &QTimer::timeout, this, [this] { collectTrick(); });
    m_starter = [](const QString& gameID, bool send, std::function<void(bool, const ErrorPtr&)> completion) {
        QVCore::sharedCore().starters().startGame(gameID, send, std::move(completion));
    };
    m_infoPopup = [](const QString& title, const QString& message, const QString& button,
                     std::function<void()> handler) {
        if (SessionShell* shell = QVCore::sharedCore().shell())
            shell->showInfoPopup(title, message, button, std::move(handler));
    };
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
    m_deal = setup.deal;
    m_table = setup.table;
    m_tournament = setup.tournament;
    m_gameID = setup.gameID;
    m_startedConventionProfile = setup.startedConventionProfile;
    m_partnerPlayer = setup.partnerPlayer;
    m_duelHistory = setup.duelHistory;
    m_author = setup.author;
    m_viewerDeal = m_deal && m_deal->isClosed() ? m_deal : nullptr;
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
    const PlayerSettingsPtr settings = playerSettings();
    m_boardView->setBrightness(settings ? settings->tableBrightness() : PlayerSettings().tableBrightness());
    if (m_openedDealReport)
        return;
    const PlayerInfoPtr player = QVCore::sharedCore().player();
    m_nbPlayedDeals = player && player->stats() ? player->stats()->nbDealPlayed() : 0;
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
    if (!m_deal || !m_table)
        return;
    teardown();
    m_isViewer = m_viewerDeal != nullptr || m_deal->isClosed();
    if (m_isViewer) {
        // The hands hold every card; the tricks come from the finished deal step by step.
        if (!m_viewerDeal)
            m_viewerDeal = m_deal;
        m_deal = std::make_shared<Deal>();
        m_deal->setupDistributionFromDealForViewer(*m_viewerDeal);
        m_deal->setIsClosed(true);
        m_viewer = new GameViewerController(this);
    }
    const PlayerInfoPtr player = QVCore::sharedCore().player();
    const qint64 signedIn = player ? player->playerID() : -1;
    if (m_table->playerForPlayerID(signedIn) != -1) {
        m_playerID = signedIn;
    } else {
        const GamePlayerPtr south = m_table->getPlayer(2);
        m_playerID = south ? south->playerID() : -1;
    }
    createSideBar();
    windowDidResize();

    m_isMultiplayer = m_table->isMultiplayer();
    m_playerOnTable = qint32(m_table->playerForPlayerID(m_playerID));
    m_displaySouthInLine = playerSettings() && playerSettings()->displaySouthInLine();
    m_currentPlayer = m_deal->currentPlayer();
    GameEventPump::Setup setup{m_gameID.value_or(QString()),
                               m_table->ID(),
                               m_deal,
                               m_table,
                               m_playerID,
                               m_isMultiplayer,
                               m_isViewer};
    m_pump = new GameEventPump(std::move(setup), this, this);
    m_pump->setInterval(m_pumpInterval);

    createHands();
    m_isBidsPhase = !m_isViewer && !m_deal->contract().has_value();
    const bool invertNS = playerSettings() ? playerSettings()->invertNS() : PlayerSettings().invertNS();
    m_invertDead =
        GameTableRules::invertDead(m_isViewer, m_playerID != signedIn, m_isBidsPhase, m_isMultiplayer,
                                   invertNS, m_deal->declarant(), m_playerOnTable);
    addTableCenter();
    fillHands();
    center().post(kSettingsInvertNSEnabled, nullptr, {{QStringLiteral("invertNSEnabled"), false}});
    subscribeTable();
    m_built = true;
    createSideBarContent();

    layoutHands(m_animationsEnabled);
    if (!m_isBidsPhase)
        redrawTrickInProgress();
    QVXSoundManager::sharedManager().stopMusic();
    QVXSoundManager::sharedManager().playDistri();
    m_voice->stop();
    m_tooltips.setViewer(m_isViewer);
    m_tooltips.setFinishedDealNumber(QVTooltipManager::sharedInstance().finishedDealNumber());
    m_advice->createButton();
    if (m_isViewer) {
        m_viewer->start();
        if (m_claimButton)
            m_claimButton->setEnabled(true);
        if (QVXInvertNSWarningView::shouldShow(true, m_invertDead, UserDefaults::standard())) {
            auto* warning = new QVXInvertNSWarningView;
            warning->initialize();
            TableShell::current().showPopup(warning);
        }
    } else {
        startGame();
        if (m_isBidsPhase)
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
    m_collectionTimer.stop();
    removeAuctionViews();
    qDeleteAll(m_bids);
    m_bids.clear();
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
    const qint64 own = m_table->positionForPlayer(m_playerOnTable, m_playerID, m_invertDead);
    const qint64 partnerSeat = Table::partnerForPlayer(m_playerOnTable);
    const qint64 partner = m_table->positionForPlayer(partnerSeat, m_playerID, m_invertDead);
    const bool partnerDeclares = m_deal->declarant() != -1 && m_deal->declarant() == partnerSeat;
    static constexpr std::array<qint64, 4> kBidsOrder{2, 1, 3, 0};
    static constexpr std::array<qint64, 4> kPlayOrder{1, 3, 0, 2};
    for (qint64 position : m_isBidsPhase ? kBidsOrder : kPlayOrder) {
        const qint64 seat = m_table->playerAtPosition(position, m_playerID, m_invertDead);
        const bool back =
            GameTableRules::showBack(position, m_isBidsPhase, m_isViewer, own, partner, partnerDeclares);
        m_playersHand[size_t(position)]->createCardsForPlayer(seat, position, m_table, m_deal, m_playerID,
                                                              m_invertDead, back);
    }
}

void GameViewControllerX::layoutHands(bool animated) {
    const double scale = scaleFactor();
    const QRectF rect = tableRect();
    if (m_isBidsPhase) {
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
        const qint64 type = position == 2 && !m_isViewer ? southDisplayType() : 6;
        m_playersHand[size_t(position)]->updateWithType(type, false, false, {}, 0, nullptr, animated, scale,
                                                        rect);
        m_playersHand[size_t(position)]->setOriginalDisplayType(type);
    }
    if (!m_deal->playedCards().isEmpty()) {
        const qint64 dummy = m_table->positionForPlayer(m_deal->deadPlayer(), m_playerID, m_invertDead);
        if (dummy >= 0 && dummy < 4) {
            HandDisplay* hand = m_playersHand[size_t(dummy)];
            hand->showAllCardsFront();
            hand->updateWithType(0, true, false, {}, 0, nullptr, animated, scale, rect);
            hand->setOriginalDisplayType(0);
        }
    }
}

void GameViewControllerX::redrawTrickInProgress() {
    const QList<CardPtr>& played = m_deal->playedCards();
    const qint64 count = GameTableRules::cardsOfTrickInProgress(played.size());
    const double scale = scaleFactor() * 0.5 * 0.9;
    const QSizeF size(std::round(CardView::cardSize().width() * scale),
                      std::round(CardView::cardSize().height() * scale));
    const quint64 back =
        playerSettings() ? playerSettings()->cardBackIndex() : PlayerSettings().cardBackIndex();
    const QRectF rect = tableRect();
    const qreal height = m_boardView->boardScene()->sceneRect().height();
    for (qsizetype i = played.size() - count; i < played.size(); ++i) {
        const Card& source = *played.at(i);
        auto card = std::make_shared<Card>(source.value(), source.color(), source.player());
        const qint32 position =
            TableGeometry::playedCardPosition(*m_table, source.player(), m_playerID, m_invertDead);
        const TableGeometry::Placement place = TableGeometry::positionForPlayedCard(rect, position);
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
    return GameTableRules::southDisplayType(m_displaySouthInLine);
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
    const PlayerSettingsPtr settings = playerSettings();
    const bool invertNS = settings ? settings->invertNS() : PlayerSettings().invertNS();
    const bool inLine = settings && settings->displaySouthInLine();
    const bool invert = GameTableRules::invertDead(false, false, m_isBidsPhase, m_isMultiplayer, invertNS,
                                                   m_deal->declarant(), m_playerOnTable);
    if (invert == m_invertDead && inLine == m_displaySouthInLine)
        return;
    const qint64 asked = m_deal->currentPlayer();
    if (!m_cardToBeConfirmed) {
        applySettingsChange(invert, inLine, asked);
        return;
    }
    QPointer<GameViewControllerX> self(this);
    cancelPendingCard([self, invert, inLine, asked] {
        if (self && !self->m_closed && self->m_built)
            self->applySettingsChange(invert, inLine, asked);
    });
}

void GameViewControllerX::applySettingsChange(bool invert, bool inLine, qint64 asked) {
    unselectHand();
    m_invertDead = invert;
    m_displaySouthInLine = inLine;
    const double scale = scaleFactor();
    const QRectF rect = tableRect();
    if (m_isBidsPhase) {
        const qint64 type = m_isViewer ? 6 : southDisplayType();
        m_playersHand[2]->updateWithType(type, false, true, {}, 0, nullptr, m_animationsEnabled, scale, rect);
        m_playersHand[2]->setOriginalDisplayType(type);
        return;
    }
    if (m_tableCenter) {
        // The focus goes back to the seat that was to play, once the labels have moved.
        m_tableCenter->setInvertDead(m_invertDead);
        QPointer<TableCenterView> centre(m_tableCenter);
        const qint32 position = positionOfPlayer(asked);
        const bool canPlay = m_deal->userCanPlay(m_table, asked, m_playerID, m_isMultiplayer);
        m_tableCenter->updateLabelsToFrame(toBoard(rect), m_animationsEnabled, [centre, position, canPlay] {
            if (centre)
                centre->focusPlayer(position, canPlay, false);
        });
    }
    const qint64 played = m_deal->playedCardNumber();
    const qint32 dummy = played > 0 ? positionOfPlayer(m_deal->deadPlayer()) : -1;
    const qint64 partnerSeat = Table::partnerForPlayer(m_playerOnTable);
    const bool partnerDeclares = m_deal->declarant() != -1 && m_deal->declarant() == partnerSeat;
    for (qint64 position : {1, 3, 0, 2}) {
        const qint64 seat = m_table->playerAtPosition(position, m_playerID, m_invertDead);
        const bool back = GameTableRules::showBackForPlayerPosition(
            position, false, false, positionOfPlayer(m_playerOnTable), positionOfPlayer(partnerSeat),
            partnerDeclares, dummy, played);
        HandDisplay* hand = recreateHand(seat, position, back);
        qint64 type = 6;
        if (position == dummy)
            type = 0;
        else if (position == 2 && !m_isViewer)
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
    return m_boardView ? TableGeometry::scaleFactor(m_boardView->viewport()->size(), m_isBidsPhase) : 1.0;
}

QRectF GameViewControllerX::tableRect() const {
    return m_boardView ? TableGeometry::tableRect(m_boardView->viewport()->size(), m_isBidsPhase, m_isViewer)
                       : QRectF();
}

double GameViewControllerX::playedBidSize() const {
    return TableGeometry::bidSize(tableRect().height());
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
        const PlayerInfoPtr player = QVCore::sharedCore().player();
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
    m_tableCenter = new TableCenterView(toBoard(tableRect()), m_table, m_playerID, m_invertDead,
                                        m_isViewer ? viewerDeal() : m_deal, m_isMultiplayer, m_isViewer);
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
    switch (m_deal->vulnerability().unicode()) {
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
    if (!m_tournament || m_tournament->dealCount() < 2)
        return text;
    const qint32 index = m_tournament->indexOfDeal(m_deal->dealID().value_or(QString()));
    return Localization::format(QStringLiteral("%@ %i/%li - %@"),
                                {L(QStringLiteral("Deal")), index, m_tournament->dealCount(), text});
}

void GameViewControllerX::updateDealNum() {
    if (!m_tableCenter || !m_deal)
        return;
    if (!m_isBidsPhase) {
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
            hand->updateFrames(m_isBidsPhase, {}, scale, rect);
    }
    updateBids();
    updatePlayedBidsPositions();
    if (!m_isBidsPhase) {
        const qreal height = m_boardView->boardScene()->sceneRect().height();
        const QSizeF size = CardView::cardSize() * (scale * 0.5 * 0.9);
        for (CardView* view : std::as_const(m_playedCards)) {
            const qint32 position =
                TableGeometry::playedCardPosition(*m_table, view->card()->player(), m_playerID, m_invertDead);
            const TableGeometry::Placement place = TableGeometry::positionForPlayedCard(rect, position);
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
    ConventionManager& conventions = QVCore::sharedCore().conventions();
    const qint64 current = conventions.getBidsProfile();
    const PlayerInfoPtr player = QVCore::sharedCore().player();
    const qint64 category = m_tournament ? m_tournament->categoryID() : -1;
    const auto action = GameTableRules::startAction(conventions.needsConventionSelection(), m_nbPlayedDeals,
                                                    player && player->hasPseudo(), category,
                                                    m_startedConventionProfile, current);
    switch (action) {
    case GameTableRules::StartAction::ChooseConventions: {
        // The first choice of a bidding system, opened by name on the popup stack; the deal starts
        // with the conventions once it is over.
        std::function<void()> dismiss = [self = QPointer<GameViewControllerX>(this)] {
            QVCore::sharedCore().conventions().setNeedsConventionSelection(false);
            if (const PlayerSettingsPtr settings = playerSettings())
                QVCore::sharedCore().saveSettings(settings->toString());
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
             conventions.getBidsConventionProfileNameWithId(m_startedConventionProfile),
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
    m_starter(m_gameID.value_or(QString()), sendConvention, [self](bool ok, const ErrorPtr& error) {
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
        if (EventManager* events = QVCore::sharedCore().eventManager()) {
            events->setTableID(self->m_table->ID());
            events->setPollingFrequency(EventManager::PollingFrequency::fast);
        }
        self->m_currentPlayer = self->m_deal->currentPlayer();
        if (self->m_isMultiplayer && self->m_currentPlayer != -1)
            self->setCurrentPlayer(self->m_currentPlayer);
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
    if (m_closed)
        return;
    // A trick waiting for collection goes at once; no timer or move reaches the table after.
    m_waitingForTrickCollection = false;
    for (CardView* view : std::as_const(m_playedCards))
        view->finishAnimations();
    stopTimersAndAnimations();
    m_voice->stop();
    m_closed = true;
    if (!m_isViewer) {
        if (EventManager* events = QVCore::sharedCore().eventManager())
            events->setTableID(-1);
    }
    QVXMainWindowController::wController().showMain();
}

void GameViewControllerX::eventsReceived(const Notification& notification) {
    const QVEventPtr event = notification.userInfo.value(QStringLiteral("event")).value<QVEventPtr>();
    if (!event || !m_gameID) // without a game id no event is ours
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
    if (m_infoPopup)
        m_infoPopup(title, message, button, std::move(handler));
}

// ---- Event handlers ----

void GameViewControllerX::playerID(qint64 playerID, qint32 stateChangedTo) {
    QVLog::info(QStringLiteral("stateChangedTo"));
    if (const GamePlayerPtr player = m_table ? m_table->getPlayerWithID(playerID) : nullptr)
        player->setPlayerStatus(stateChangedTo);
}

void GameViewControllerX::playerLeftGame(qint64 playerID) {
    if (playerID == m_playerID)
        return;
    showInfoPopup(L(QStringLiteral("Information")), L(QStringLiteral("TableAdminHasWithdraw")),
                  L(QStringLiteral("Ok")), [self = QPointer<GameViewControllerX>(this)] {
                      if (self)
                          self->close();
                  });
}

// ---- Auction ----

void GameViewControllerX::setCurrentPlayer(qint64 seat) {
    if (m_boardView)
        m_boardView->hideActivityIndicator();
    QVLog::info(QStringLiteral("newCurrentPlayer %1").arg(seat));
    setTouchEnabled(false);
    m_currentPlayer = seat;
    m_deal->setCurrentPlayer(seat);
    m_bidHasBeenPlayedForThisTurn = false;
    const bool canPlay = m_deal->userCanPlay(m_table, seat, m_playerID, m_isMultiplayer);
    bool autoPlayed = false;
    if (m_isBidsPhase) {
        setTouchEnabled(canPlay);
    } else {
        if (m_deal->firstCardPlayed() && !m_isViewer) {
            const qint32 dummy = positionOfPlayer(m_deal->deadPlayer());
            if (dummy >= 0 && dummy < 4) {
                HandDisplay* hand = m_playersHand[size_t(dummy)];
                hand->showAllCardsFront();
                hand->updateWithType(0, hand->displayedSide() == 0, false, {}, 0, nullptr,
                                     m_animationsEnabled, scaleFactor(), tableRect());
                hand->setOriginalDisplayType(0);
            }
            // The local seat's own hand, found by its position (not by its seat number).
            if (HandDisplay* own = handOfSeat(m_playerOnTable))
                layoutOriginal(own);
        }
        if (!canPlay) {
            postInvertNSEnabled(false);
        } else {
            if (m_deal->playedCardNumber() == 0 && seat == 2)
                showTableCenterMessage(L(QStringLiteral("PLAY_SOUTH")));
            m_bidHasBeenPlayedForThisTurn = false;
            setProcessEvent(false);
            const PlayerSettings settings = playerSettings() ? *playerSettings() : PlayerSettings();
            const qint64 led = m_deal->requestedColor();
            HandDisplay* hand = handOfSeat(seat);
            const qint64 played = m_deal->playedCardNumber();
            bool notify = true;
            bool flag = true;
            const auto forced = CardPlayRules::forcedPlay(settings.autoPlaySingleCard(), played, led,
                                                          hand ? hand->cardNumInColor(led) : 0);
            if (forced == CardPlayRules::Forced::LastCard) {
                QVLog::info(QStringLiteral("playing last card"));
                notify = false;
                autoPlayed = true;
                playLastCardForHand(hand, -1);
            } else if (forced == CardPlayRules::Forced::SingleOfLed) {
                flag = false;
                autoPlayed = true;
                playLastCardForHand(hand, led);
            } else if (CardPlayRules::preselectLedSuit(
                           led, played, qint64(settings.cardPlayMode()), m_deal->playerHasColor(seat, led),
                           m_deal->numberOfFinishedTrick(), m_deal->playerIsInDeclaringTeam(2))) {
                preselectSuit(hand, led);
                m_tooltips.playCard();
            } else if (m_deal->numberOfColorForPlayer(seat) == 1) {
                preselectSuit(hand, m_deal->lastColorForPlayer(seat));
                m_tooltips.playCard();
            } else {
                setTouchEnabled(true);
                m_tooltips.selectSuit();
            }
            if (notify)
                postInvertNSEnabled(flag);
        }
    }
    if (m_tableCenter)
        m_tableCenter->focusPlayer(positionOfPlayer(seat), canPlay, false);
    m_advice->updateButton(canPlay, autoPlayed);
    if (m_isBidsPhase && canPlay)
        m_tooltips.auctionTurn(QString(m_deal->dealer()));
    updateClaimButton();
    if (m_pump)
        m_pump->forceProcessEvent(!canPlay);
}

void GameViewControllerX::gameEngineError() {
    showInfoPopup(L(QStringLiteral("Error")), L(QStringLiteral("Game engine error")), L(QStringLiteral("Ok")),
                  {});
}

void GameViewControllerX::playBid(const QVBid& box) {
    m_advice->userActed();
    setTouchEnabled(false);
    const QString text = QVBid::stringForBidWithValue(box.value(), box.color()).value_or(QString());
    const QString seq = m_deal->bidSequenceWithBid(
        QVBid::stringForBidWithValue(box.value(), box.color(), m_currentPlayer).value_or(QString()),
        m_isViewer);
    const std::optional<RegletteInfo> cached = m_advisorCache.value(seq);
    const bool alerts = playerSettings() ? playerSettings()->alert() : PlayerSettings().alert();
    m_bidHasBeenPlayedForThisTurn = true;
    const qint64 seat = m_currentPlayer;
    bidPlayed(std::make_shared<QVBid>(box.value(), box.color(), seat, alerts && cached && cached->alert()));
    const qint64 n = m_deal->playedBids().size();
    QPointer<BidItemX> view(m_playedBidsView.isEmpty() ? nullptr : m_playedBidsView.last());
    if (!m_isMultiplayer) {
        if (EventManager* events = QVCore::sharedCore().eventManager())
            events->setPollingFrequency(EventManager::PollingFrequency::fast);
    }
    if (m_tableCenter)
        m_tableCenter->unfocusAllPlayer(true);
    if (!cached && alerts) {
        QPointer<GameViewControllerX> self(this);
        GameService(QVCore::sharedCore().coreServer())
            .getRegletteWithBids(
                seq, m_gameID.value_or(QString()),
                [self, seq, view, n](const std::optional<RegletteInfo>& info, const ErrorPtr& error) {
                    if (!self || self->m_closed || error || !info)
                        return;
                    self->m_advisorCache.insert(seq, info);
                    // Too late once four more bids have followed.
                    if (!info->alert() || self->m_deal->playedBids().size() >= n + 4 || !view)
                        return;
                    const QVBidPtr played = self->m_deal->playedBids().value(n - 1);
                    if (played)
                        played->setIsAlert(true);
                    view->bid()->setIsAlert(true);
                    view->showAlertIfNeeded();
                    if (played && self->m_isBidsPhase)
                        self->addFlag(*played, n - 1, true);
                    if (GameSideBarViewController* game = self->sideBar())
                        game->updateSequence();
                });
    }
    playBid(text, 2);
}

void GameViewControllerX::playBid(const QString& text, unsigned retryCounter) {
    if (retryCounter == 0) {
        close();
        return;
    }
    QPointer<GameViewControllerX> self(this);
    GameService(QVCore::sharedCore().coreServer())
        .playBid(text, m_gameID.value_or(QString()), m_deal->step(),
                 [self, text, retryCounter](bool, const ErrorPtr& error) {
                     if (!self || self->m_closed || !error)
                         return;
                     self->sendFailed(error, retryCounter - 1,
                                      [self, text, retryCounter] { self->playBid(text, retryCounter - 1); });
                 });
}

void GameViewControllerX::sendFailed(const ErrorPtr& error, unsigned attemptsLeft,
                                     std::function<void()> retry) {
    switch (BiddingRules::afterSendError(error->code())) {
    case BiddingRules::Failure::Close:
        QVXMainWindowController::wController().handleError(error);
        close();
        return;
    case BiddingRules::Failure::Expiry:
        checkTournamentExpired(error);
        return;
    case BiddingRules::Failure::Retry:
        if (attemptsLeft == 0) {
            // The last attempt failed too: say why before the table goes.
            QVXMainWindowController::wController().handleError(error);
            close();
            return;
        }
        retry();
        return;
    }
}

void GameViewControllerX::cardPlayed(const CardPtr& card) {
    if (!card)
        return resumePump();
    showTableCenterMessage({});
    m_claimButtonEnabled = false;
    if (m_claimButton)
        m_claimButton->setEnabled(false);
    postInvertNSEnabled(false);
    setTouchEnabled(false);
    setProcessEvent(false);
    HandDisplay* hand = handOfSeat(card->player());
    CardView* view = hand ? hand->viewForCard(*card) : nullptr;
    if (!view) {
        QVLog::warning(QStringLiteral("Card not found in hand!!!!"));
        close();
        return;
    }
    m_deal->cardPlayedWithValue(card->value(), card->color(), card->player());
    QVXSoundManager::sharedManager().playACard();
    if (m_deal->firstCardPlayed() && !m_isViewer)
        m_voice->playCardVoice(*card, true);
    m_playedCards.append(view);
    view->setTag(int(m_playedCards.size() + 5));
    hand->removeCard(*card);
    BoardStacking::sortByTag(m_boardView->boardScene());
    BoardStacking::bringToFront(view);
    const qint32 position =
        TableGeometry::playedCardPosition(*m_table, card->player(), m_playerID, m_invertDead);
    const TableGeometry::Placement place = TableGeometry::positionForPlayedCard(tableRect(), position);
    const QPointF centre = TableSpace::toScene(place.center, m_boardView->boardScene()->sceneRect().height());
    view->setAngle(0);
    if (m_selectedHand && m_selectedHand->playerNumber() == card->player()) {
        layoutOriginal(m_selectedHand);
        m_selectedHand = nullptr;
    } else {
        layoutOriginal(hand);
    }
    const double time =
        seconds(CardPlayRules::cardMoveSeconds(view->frontVisible(), m_isViewer, animationSpeed()));
    QPointer<GameViewControllerX> self(this);
    auto done = [self] {
        if (self && !self->m_closed && !self->m_isViewer)
            self->setProcessEvent(true);
    };
    if (view->frontVisible())
        view->animateMoveTo(centre, place.angle, time, 0, playedCardScale(), done);
    else
        view->animateTurningAndMoveTo(centre, place.angle, time, 0, playedCardScale(), done);
}

void GameViewControllerX::contractSet(const Contract& contract) {
    setProcessEvent(false);
    m_deal->setContract(contract);
    m_deal->setDeclarant(contract.declarant());
    if (!m_isViewer)
        m_voice->playContractVoice(contract);
    if (m_tableCenter)
        m_tableCenter->setContract(contract, !m_isViewer && m_animationsEnabled);
    const bool passedOut = contract.isPass();
    const bool leader = m_table->playerIsAdmin();
    const DealEndRules::PanelButtons buttons = DealEndRules::contractPanel(
        passedOut, m_deal->isReplay(), m_tournament ? m_tournament->categoryID() : -1, leader);
    m_contractDisplayed = true;
    QPointer<GameViewControllerX> self(this);
    auto play = [self, contract] {
        if (self && !self->m_closed)
            self->endBids(contract);
    };
    auto closeDeal = [self] {
        if (self && !self->m_closed)
            self->loadNextScreen();
    };
    if (m_contractPanel) {
        m_contractPanel(contract, buttons, play, closeDeal);
        return;
    }
    if (TableShell::installed()) {
        delete m_contractSetViewController;
        auto* panel = new QVXContractSetViewController;
        m_contractSetViewController = panel;
        panel->setGameViewController(this);
        const bool invertNS = playerSettings() ? playerSettings()->invertNS() : PlayerSettings().invertNS();
        const bool willInvertNS = invertNS && m_deal->declarant() == Table::partnerForPlayer(m_playerOnTable);
        panel->setContract(contract, BridgeUtils::playerForLetter(QString(m_deal->dealer())),
                           m_deal->vulnerability(), willInvertNS, m_deal->isReplay());
        const QPair<DealEndRules::PanelAction, QVXRoundedButton*> rows[] = {
            {buttons.button1, panel->button1()}, {buttons.button2, panel->button2()}};
        for (const auto& [action, button] : rows) {
            switch (action) {
            case DealEndRules::PanelAction::Hidden:
                button->hide();
                break;
            case DealEndRules::PanelAction::Restart:
                panel->configureButton(button, QStringLiteral("Restart"),
                                       QVXContractSetViewController::Action::RestartReplay);
                break;
            case DealEndRules::PanelAction::Continue:
                panel->configureButton(button, QStringLiteral("Continue"),
                                       QVXContractSetViewController::Action::LoadNextScreen);
                break;
            case DealEndRules::PanelAction::Close:
                panel->configureButton(button, QStringLiteral("Close"),
                                       QVXContractSetViewController::Action::LoadNextScreen);
                break;
            case DealEndRules::PanelAction::Play:
                panel->configureButton(button, QStringLiteral("Play"),
                                       QVXContractSetViewController::Action::Play);
                break;
            }
        }
        panel->button3()->setVisible(buttons.button3);
        TableShell::current().showPopup(panel);
        return;
    }
    // Without a window around the table, a popup offers the panel's one button.
    const QString title =
        passedOut ? L(QStringLiteral("PA"))
                  : contract.toPBN() + u' ' + BridgeUtils::fullStringForPlayer(contract.declarant());
    if (buttons.button2 == DealEndRules::PanelAction::Play)
        showInfoPopup(title, {}, L(QStringLiteral("Play")), play);
    else
        showInfoPopup(title, {}, L(QStringLiteral("Close")), closeDeal);
}

void GameViewControllerX::endBids(const Contract& contract) {
    QVLog::info(QStringLiteral("enBids"));
    setProcessEvent(false);
    m_isBidsPhase = false;
    m_deal->setContract(contract);
    m_deal->setDeclarant(contract.declarant());
    if (GameSideBarViewController* game = sideBar())
        game->contractSet();
    m_deal->setCurrentPlayer((contract.declarant() + 1) % 4);
    if (contract.isPass() && m_tournament)
        m_tournament->incrementPlayedDeals();
    startCards();
}

void GameViewControllerX::removeAuctionViews() {
    m_selectedBid = nullptr;
    qDeleteAll(m_playedBidsView);
    m_playedBidsView.clear();
    for (qint64 seat = 0; seat < 4; ++seat)
        removeFlags(seat);
}

void GameViewControllerX::startCards() {
    m_contractDisplayed = false;
    if (m_contractSetViewController) {
        m_contractSetViewController->setGameViewController(nullptr);
        m_contractSetViewController->deleteLater();
    }
    removeAuctionViews();
    qDeleteAll(m_bids);
    m_bids.clear();
    updateDealNum();
    const PlayerInfoPtr player = QVCore::sharedCore().player();
    const qint64 signedIn = player ? player->playerID() : -1;
    const bool invertNS = playerSettings() ? playerSettings()->invertNS() : PlayerSettings().invertNS();
    m_invertDead =
        GameTableRules::invertDead(m_isViewer, signedIn != m_playerID, m_isBidsPhase, m_isMultiplayer,
                                   invertNS, m_deal->declarant(), m_playerOnTable);
    setTouchEnabled(false);
    setProcessEvent(false);
    updateFrames();

    for (qint64 position : {1, 3, 0}) {
        const qint64 seat = m_table->playerAtPosition(position, m_playerID, m_invertDead);
        recreateHand(seat, position, showBackForPlayerPosition(position));
    }
    if (m_invertDead) {
        const qint64 seat = m_table->playerAtPosition(2, m_playerID, m_invertDead);
        m_playersHand[2]->createCardsForPlayer(seat, 2, m_table, m_deal, m_playerID, m_invertDead, false);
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
        if (!self || self->m_closed)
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
    m_tableCenter->setInvertDead(m_invertDead);
    m_tableCenter->updateLabelsToFrame(toBoard(tableRect()), m_animationsEnabled, moved);
}

HandDisplay* GameViewControllerX::recreateHand(qint64 seat, qint64 position, bool back) {
    HandDisplay* hand = m_playersHand[size_t(position)];
    hand->createCardsForPlayer(seat, position, m_table, m_deal, m_playerID, m_invertDead, back);
    if (back)
        hand->showAllCardsBack();
    else
        hand->showAllCardsFront();
    return hand;
}

bool GameViewControllerX::showBackForPlayerPosition(qint64 position) const {
    const qint64 partnerSeat = Table::partnerForPlayer(m_playerOnTable);
    const bool partnerDeclares = m_deal->declarant() != -1 && m_deal->declarant() == partnerSeat;
    return GameTableRules::showBackForPlayerPosition(
        position, false, m_isViewer, positionOfPlayer(m_playerOnTable), positionOfPlayer(partnerSeat),
        partnerDeclares, positionOfPlayer(m_deal->deadPlayer()), m_deal->playedCardNumber());
}

void GameViewControllerX::tournamentFinished() {
    if (m_tournament)
        m_tournament->setPlayed(true);
    const PlayerInfoPtr player = QVCore::sharedCore().player();
    if (player && player->stats())
        player->stats()->setHasPlayedAtLeastOneDeal(true);
}

void GameViewControllerX::receivedAdvice(const QString& advice) {
    m_advice->receivedAdvice(advice);
}

// ---- Bidding box and played bids ----

namespace {
void tagItem(ZoomableItemX* item, int tag) {
    item->setTag(tag);
    BoardStacking::setTag(item, tag);
}
} // namespace

float GameViewControllerX::getBidSize() const {
    return TableGeometry::bidSize(tableRect().height());
}

TableGeometry::BidRowFrame GameViewControllerX::bidRowFrame() const {
    return {tableRect(), 0.0f, getBidSize(), 1.0f};
}

QRectF GameViewControllerX::toBoard(const QRectF& tableRectangle) const {
    return TableSpace::toScene(tableRectangle, m_boardView->boardScene()->sceneRect().height());
}

QPointF GameViewControllerX::toBoard(const QPointF& tablePoint) const {
    return TableSpace::toScene(tablePoint, m_boardView->boardScene()->sceneRect().height());
}

void GameViewControllerX::createBiddingBox() {
    qDeleteAll(m_bids);
    m_bids.clear();
    if (!m_isBidsPhase || !m_boardView)
        return;
    QList<QVBid> box;
    for (qint64 strain = 4; strain >= 0; --strain)
        for (qint64 level = 0; level < 7; ++level)
            box.append(QVBid(level, strain, -1, false));
    for (qint64 special : {QVBid::kPass, QVBid::kDouble, QVBid::kRedouble})
        box.append(QVBid(special, QVBid::kSpecialColor, -1, false));
    for (const QVBid& bid : box) {
        auto* item = new BidItemX;
        item->setFlat(m_flatBids);
        item->setDisplayLargePass(bid.isPass());
        item->setBidAndUpdate(std::make_shared<QVBid>(bid));
        item->setUserInteractionEnabled(true);
        tagItem(item, BiddingRules::bidTag(bid));
        connect(item, &BidItemX::bidTouched, this, [this](BidItemX* touched) { bidTouched(touched); });
        m_boardView->boardScene()->addItem(item);
        m_bids.append(item);
    }
    updateBids();
    updateBidsForPlayer(m_deal->currentPlayer());
    BoardStacking::sortByTag(m_boardView->boardScene());
}

void GameViewControllerX::updateBids() {
    const float s = getBidSize();
    const QRectF rect = tableRect();
    for (BidItemX* item : std::as_const(m_bids)) {
        if (item == m_selectedBid)
            continue;
        const QPointF p = TableGeometry::positionForBid(*item->bid(), rect.size(), s);
        const QSizeF size = TableGeometry::boxBidSize(*item->bid(), rect.size(), s);
        const QPointF centre = toBoard(rect.topLeft() + p);
        item->setFrame(QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size));
    }
}

void GameViewControllerX::updateBidsForPlayer(qint64 seat) {
    const QVBidPtr higher = m_deal->higherBid();
    const bool usersTurn = seat == m_playerOnTable;
    const bool x = m_deal->xBidEnabledForPlayer(seat);
    const bool xx = m_deal->xxBidEnabledForPlayer(seat);
    for (BidItemX* item : std::as_const(m_bids)) {
        const bool wasLocked = item->face().isLocked();
        const BiddingRules::BoxBidState state =
            BiddingRules::boxBidState(*item->bid(), wasLocked, higher.get(), usersTurn, x, xx);
        if (state.locked && !wasLocked)
            item->lock();
        else if (!state.locked && wasLocked)
            item->unlock();
        item->setOpacity(state.alpha);
    }
}

void GameViewControllerX::bidTouched(BidItemX* view) {
    if (!view || m_closed)
        return;
    if (GameSideBarViewController* game = sideBar())
        game->unzoomBidsInSequence();
    BiddingRules::ClickState state;
    state.isViewer = m_isViewer;
    state.touchesEnabled = m_touchesEnabled;
    state.needTouchToContinue = m_needTouchToContinue;
    state.waitingForTrickCollection = m_waitingForTrickCollection;
    state.locked = view->face().isLocked();
    state.isBoxBid = !m_playedBidsView.contains(view);
    state.isSelected = m_selectedBid == view;
    state.value = view->bid() ? view->bid()->value() : 0;
    switch (BiddingRules::click(state)) {
    case BiddingRules::Click::Ignore:
    case BiddingRules::Click::ShowMeaning: // the meaning panel belongs to the bid advisor
        return;
    case BiddingRules::Click::Unselect:
        if (m_selectedBid)
            unSelectBid(m_selectedBid);
        return;
    case BiddingRules::Click::ConfirmSeven: {
        QPointer<GameViewControllerX> self(this);
        QPointer<BidItemX> bid(view);
        showChoicePopup(
            L(QStringLiteral("Warning")), L(QStringLiteral("confirmBid7")), L(QStringLiteral("Yes")),
            L(QStringLiteral("No")),
            [self, bid] {
                if (self && !self->m_closed && bid)
                    self->playBid(*bid->bid());
                QVXPopupManager::sharedManager().closePopup();
            },
            [self] {
                if (self && self->m_selectedBid)
                    self->unSelectBid(self->m_selectedBid);
                QVXPopupManager::sharedManager().closePopup();
            });
        return;
    }
    case BiddingRules::Click::Play:
        playBid(*view->bid());
        return;
    case BiddingRules::Click::Select:
        selectBid(view);
        return;
    }
}

void GameViewControllerX::selectBid(BidItemX* view) {
    if (view == m_selectedBid)
        return;
    if (m_selectedBid)
        unSelectBid(m_selectedBid);
    m_selectedBid = view;
    tagItem(view, BiddingRules::kSelectedBidTag);
    BoardStacking::sortByTag(m_boardView->boardScene());
    view->setZoomDuration(int(seconds(0.1) * 1000));
    view->zoomIn();
    const qsizetype played = m_playedBidsView.indexOf(view);
    showRegletteForBid(view, played < 0 ? GameBidAdvisor::kNotFound : quint64(played));
}

void GameViewControllerX::unSelectBid(BidItemX* view) {
    if (!view)
        return;
    hideReglette();
    const qsizetype played = m_playedBidsView.indexOf(view);
    tagItem(view, played < 0 ? BiddingRules::bidTag(*view->bid()) : BiddingRules::playedBidTag(played));
    const float s = getBidSize();
    if (m_selectedBid)
        m_selectedBid->zoomOut(played < 0 ? TableGeometry::boxBidSize(*view->bid(), tableRect().size(), s)
                                          : QSizeF(s, s));
    BoardStacking::sortByTag(m_boardView->boardScene());
    m_selectedBid = nullptr;
}

BidItemX* GameViewControllerX::lastBidFromPlayer(qint64 seat) const {
    for (qsizetype i = m_playedBidsView.size() - 1; i >= 0; --i)
        if (m_playedBidsView.at(i)->bid()->player() == seat)
            return m_playedBidsView.at(i);
    return nullptr;
}

TableGeometry::Placement GameViewControllerX::playedBidPlacement(qint64 index, bool flag) const {
    const QVBid& bid = *m_deal->playedBids().at(index);
    const qint32 position = TableGeometry::playedBidPosition(*m_table, bid.player(), m_playerID);
    const float offset = TableGeometry::playedBidsOffset(m_deal->numBidsForPlayer(bid.player()));
    if (flag)
        return TableGeometry::positionForStop(bidRowFrame(), position, index, offset);
    // A bid that repeats its seat's last one beside a STOP flag moves one slot on.
    const qsizetype seat = qsizetype(bid.player());
    const bool hasStop = seat >= 0 && seat < 4 && m_stopViews[size_t(seat)];
    return TableGeometry::positionForPlayedBid(bidRowFrame(), position, index, offset,
                                               hasStop && m_stopViews[size_t(seat)]->index() < index);
}

void GameViewControllerX::updatePlayedBidsPositions() {
    const float d = getBidSize();
    const qsizetype count = std::min(m_playedBidsView.size(), m_deal->playedBids().size());
    for (qsizetype i = 0; i < count; ++i) {
        BidItemX* view = m_playedBidsView.at(i);
        if (view == m_selectedBid)
            continue;
        const TableGeometry::Placement place = playedBidPlacement(i, false);
        // Calls read upright at every seat: a row beside East or West is not turned with it.
        view->setRotation(0);
        view->setSize(QSizeF(d, d));
        view->setCenter(toBoard(place.center));
    }
    updateStopsAndAlerts();
}

void GameViewControllerX::updateStopsAndAlerts() {
    const float d = getBidSize();
    for (size_t seat = 0; seat < 4; ++seat) {
        for (StopItemX* flag : {m_stopViews[seat], m_alertViews[seat]}) {
            if (!flag || flag->index() >= m_deal->playedBids().size())
                continue;
            const QVBid& bid = *m_deal->playedBids().at(flag->index());
            const qint32 position = TableGeometry::playedBidPosition(*m_table, bid.player(), m_playerID);
            const float offset = TableGeometry::playedBidsOffset(m_deal->numBidsForPlayer(bid.player()));
            const TableGeometry::Placement place =
                flag->isAlert()
                    ? TableGeometry::positionForAlert(bidRowFrame(), position, flag->index(), offset,
                                                      m_stopViews[seat] != nullptr)
                    : TableGeometry::positionForStop(bidRowFrame(), position, flag->index(), offset);
            flag->setRotation(0);
            flag->setSize(QSizeF(d, d));
            flag->setCenter(toBoard(place.center));
        }
    }
}

StopItemX* GameViewControllerX::addFlag(const QVBid& bid, qint64 index, bool alert) {
    auto* flag = new StopItemX(QSizeF(getBidSize(), getBidSize()));
    flag->setIsAlert(alert);
    flag->setBid(std::make_shared<QVBid>(bid));
    flag->setIndex(index);
    flag->setOriginalScale(1.0f);
    flag->setUserInteractionEnabled(true);
    flag->setOpacity(0);
    tagItem(flag, BiddingRules::playedBidTag(index) + 1);
    connect(flag, &StopItemX::stopTouched, this, [this](StopItemX* touched) { stopTouched(touched); });
    m_boardView->boardScene()->addItem(flag);
    (alert ? m_alertViews : m_stopViews)[size_t(bid.player() & 3)] = flag;
    updateStopsAndAlerts();
    auto* fade = new QPropertyAnimation(flag, "opacity", flag);
    fade->setDuration(int(seconds(0.25) * 1000));
    fade->setEndValue(1.0);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
    return flag;
}

void GameViewControllerX::removeFlags(qint64 seat) {
    if (seat < 0 || seat > 3)
        return;
    for (auto* slots : {&m_stopViews, &m_alertViews}) {
        delete (*slots)[size_t(seat)];
        (*slots)[size_t(seat)] = nullptr;
    }
}

void GameViewControllerX::stopTouched(StopItemX* flag) {
    hideReglette();
    if (m_selectedBid)
        unSelectBid(m_selectedBid);
    if (!m_touchesEnabled || !flag || m_closed)
        return;
    if (flag->isAlert()) {
        showInfoPopup(L(QStringLiteral("Alert")), L(QStringLiteral("alertExplanation")),
                      L(QStringLiteral("Close")), {});
        return;
    }
    if (!m_bidAdvisor)
        m_bidAdvisor = new GameBidAdvisor(this);
    m_bidAdvisor->showStopExplanation(flag);
}

void GameViewControllerX::bidPlayed(const QVBidPtr& bid) {
    if (!bid)
        return resumePump();
    if (m_isBidsPhase)
        removeFlags(bid->player());
    const QVBidPtr higher = m_deal->higherBid();
    if (m_selectedBid)
        unSelectBid(m_selectedBid);
    m_deal->bidPlayedWithValue(bid->value(), bid->color(), bid->player(), bid->isAlert());
    if (GameSideBarViewController* game = sideBar())
        game->bidPlayed();
    const float s = getBidSize();
    auto* view = new BidItemX(QSizeF(s, s));
    view->setFlat(m_flatBids);
    view->setBorder(true);
    view->setBidAndUpdate(std::make_shared<QVBid>(bid->value(), bid->color(), bid->player(), bid->isAlert()));
    view->setUserInteractionEnabled(true);
    view->setDisplayLargePass(false);
    connect(view, &BidItemX::bidTouched, this, [this](BidItemX* touched) { bidTouched(touched); });
    m_boardView->boardScene()->addItem(view);
    m_playedBidsView.append(view);
    const qint64 idx = m_deal->playedBids().size() - 1;
    tagItem(view, BiddingRules::playedBidTag(m_playedBidsView.size() - 1));
    BoardStacking::sortByTag(m_boardView->boardScene());
    updateSideAdvisorToLastPlayed();

    // The flight starts at the box's bid, else at the table centre's corner.
    QPointF start = tableCenterSceneRect().bottomLeft();
    for (qsizetype i = m_bids.size() - 1; i >= 0; --i) {
        const QVBidPtr& box = m_bids.at(i)->bid();
        if (box->color() == bid->color() && box->value() == bid->value()) {
            start = m_bids.at(i)->center();
            break;
        }
    }
    view->setCenter(start);
    const bool isStop = BiddingRules::isStop(higher.get(), *bid);
    if (!m_isViewer)
        m_voice->playBidVoice(*bid, isStop);
    if (bid->isAlert())
        view->showAlertIfNeeded();
    if (isStop)
        addFlag(*bid, idx, false);
    const bool alerts = playerSettings() ? playerSettings()->alert() : PlayerSettings().alert();
    if (bid->isAlert() && alerts)
        addFlag(*bid, idx, true);
    if (!m_deal->bidsFinished())
        updateBidsForPlayer(m_currentPlayer + 1 >= 4 || m_currentPlayer < 0 ? 0 : m_currentPlayer + 1);

    const TableGeometry::Placement place = playedBidPlacement(idx, false);
    const QPointF target = toBoard(place.center);
    auto* flight = new QParallelAnimationGroup(view);
    auto* move = new QPropertyAnimation(view, "pos", flight);
    move->setEndValue(target - QPointF(s / 2, s / 2));
    const int ms = int(seconds(TableGeometry::playedBidsAnimationDuration(animationSpeed())) * 1000);
    move->setDuration(ms);
    QPointer<GameViewControllerX> self(this);
    connect(flight, &QAbstractAnimation::finished, this, [self] {
        if (!self || self->m_closed)
            return;
        self->resumePump();
        self->updatePlayedBidsPositions();
    });
    // Started on the next turn of the loop: a zero-length flight must not finish inside this call.
    QTimer::singleShot(0, flight, [flight] { flight->start(QAbstractAnimation::DeleteWhenStopped); });
}

// ---- Card play ----

void GameViewControllerX::setTouchEnabled(bool enabled) {
    if (!m_isViewer)
        m_touchesEnabled = enabled;
}

BidItemX* GameViewControllerX::selectedBid() const {
    return m_selectedBid;
}

HandDisplay* GameViewControllerX::selectedHand() const {
    return m_selectedHand;
}

CardView* GameViewControllerX::cardToBeConfirmed() const {
    return m_cardToBeConfirmed;
}

qint32 GameViewControllerX::positionOfPlayer(qint64 seat) const {
    return m_table ? qint32(m_table->positionForPlayer(seat, m_playerID, m_invertDead)) : -1;
}

HandDisplay* GameViewControllerX::handOfSeat(qint64 seat) const {
    const qint32 position = positionOfPlayer(seat);
    return position >= 0 && position < 4 ? m_playersHand[size_t(position)] : nullptr;
}

double GameViewControllerX::animationSpeed() const {
    return playerSettings() ? playerSettings()->animationSpeed() : PlayerSettings().animationSpeed();
}

double GameViewControllerX::playedCardScale() const {
    return CardPlayRules::playedCardScale(scaleFactor());
}

void GameViewControllerX::postInvertNSEnabled(bool enabled) {
    center().post(kSettingsInvertNSEnabled, this, {{QStringLiteral("invertNSEnabled"), enabled}});
}

void GameViewControllerX::layoutOriginal(HandDisplay* hand, std::function<void()> completion) {
    if (!hand)
        return;
    QPointer<GameViewControllerX> self(this);
    HandDisplay::Completion done;
    if (completion)
        done = [self, completion = std::move(completion)] {
            if (self && !self->m_closed)
                completion();
        };
    hand->updateWithType(hand->originalDisplayType(), false, m_isBidsPhase, {}, 0, std::move(done),
                         m_animationsEnabled, scaleFactor(), tableRect());
}

void GameViewControllerX::preselectSuit(HandDisplay* hand, qint64 color) {
    if (!hand)
        return;
    QPointer<GameViewControllerX> self(this);
    QPointer<HandDisplay> selected(hand);
    hand->updateWithType(
        color + 2, false, m_isBidsPhase, {}, 0,
        [self, selected] {
            if (!self || self->m_closed)
                return;
            self->setTouchEnabled(true);
            self->m_selectedHand = selected;
        },
        m_animationsEnabled, scaleFactor(), tableRect());
}

void GameViewControllerX::playLastCardForHand(HandDisplay* hand, qint64 color) {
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

QRectF GameViewControllerX::tableCenterSceneRect() const {
    return m_tableCenter ? m_tableCenter->frame() : QRectF();
}

void GameViewControllerX::cardTouched(CardView* view) {
    if (!view || !view->card() || m_closed)
        return;
    // The seat is the hand's: the views of a hand may not carry it.
    HandDisplay* hand = nullptr;
    for (HandDisplay* candidate : m_playersHand)
        if (candidate && candidate->cards().contains(view))
            hand = candidate;
    const qint64 seat = hand ? hand->player() : view->card()->player();
    const Card card(view->card()->value(), view->card()->color(), seat);
    const PlayerSettings settings = playerSettings() ? *playerSettings() : PlayerSettings();
    CardPlayRules::ClickState state;
    state.touchesEnabled = m_touchesEnabled;
    state.waitingForTrickCollection = m_waitingForTrickCollection;
    state.onTableCenter = tableCenterSceneRect().contains(view->frame().center());
    state.needTouchToContinue = m_needTouchToContinue;
    state.isBidsPhase = m_isBidsPhase;
    state.somePending = m_cardToBeConfirmed != nullptr;
    state.isPending = m_cardToBeConfirmed == view;
    state.ofCurrentPlayer = card.player() == m_currentPlayer;
    state.handSelected = m_selectedHand != nullptr;
    state.ofSelectedHand = m_selectedHand && m_selectedHand == hand;
    state.suitPlayable = m_deal->colorCanBePlayed(card.color(), card.player());
    state.cardPlayMode = qint64(settings.cardPlayMode());
    state.alreadyPlayed = m_deal->indexOfCard(card) != Deal::kNotFound;
    switch (CardPlayRules::click(state)) {
    case CardPlayRules::Click::Ignore:
        return;
    case CardPlayRules::Click::Collect:
        m_collectionTimer.stop();
        m_waitingForTrickCollection = false;
        setTouchEnabled(false);
        collectTrickByPlayer(m_currentTrickWinner);
        return;
    case CardPlayRules::Click::MustBid:
        showWarning(L(QStringLiteral("PlayerMustBidInSouth")));
        return;
    case CardPlayRules::Click::CancelPending:
        cancelPendingCard(nullptr);
        return;
    case CardPlayRules::Click::ConfirmPending:
        m_cardToBeConfirmed = nullptr;
        view->stopShake();
        playCard(card);
        return;
    case CardPlayRules::Click::PlayOrPend:
        if (settings.confirmPlayedCards())
            pendCard(view);
        else
            playCard(card);
        return;
    case CardPlayRules::Click::UnselectOther:
        unselectHand();
        return;
    case CardPlayRules::Click::Play:
        playCard(card);
        return;
    case CardPlayRules::Click::SelectSuit:
        setTouchEnabled(false);
        m_selectedHand = hand;
        preselectSuit(hand, card.color());
        return;
    case CardPlayRules::Click::WrongSuit: {
        const QString symbol = CardPlayRules::suitSymbol(m_deal->requestedColor());
        if (!symbol.isEmpty())
            showWarning(Localization::format(L(QStringLiteral("TheRequestedColorIs")), {symbol}));
        return;
    }
    case CardPlayRules::Click::WrongPlayer:
        showWarning(Localization::format(L(QStringLiteral("TheRequestedPlayerIs")),
                                         {BridgeUtils::fullStringForPlayer(m_currentPlayer)}));
        return;
    }
}

void GameViewControllerX::pendCard(CardView* view) {
    setTouchEnabled(false);
    const Card& card = *view->card();
    const qint32 position =
        TableGeometry::playedCardPosition(*m_table, card.player(), m_playerID, m_invertDead);
    const TableGeometry::Placement place = TableGeometry::positionForPlayedCard(tableRect(), position);
    const QPointF centre = TableSpace::toScene(place.center, m_boardView->boardScene()->sceneRect().height());
    m_cardToBeConfirmed = view;
    BoardStacking::bringToFront(view);
    const double scale = playedCardScale();
    QPointer<GameViewControllerX> self(this);
    QPointer<CardView> pending(view);
    const float angle = place.angle;
    view->animateMoveTo(centre, angle, seconds(CardPlayRules::baseSeconds(0.5, animationSpeed())), 0, scale,
                        [self, pending, scale, angle] {
                            if (!self || self->m_closed || !pending || self->m_cardToBeConfirmed != pending)
                                return;
                            pending->shakeFromScale(float(scale), angle);
                            self->unselectHand();
                            self->setTouchEnabled(true);
                        });
}

void GameViewControllerX::cancelPendingCard(std::function<void()> completion) {
    CardView* view = m_cardToBeConfirmed;
    if (!view)
        return;
    view->stopShake();
    HandDisplay* hand = handOfSeat(view->card()->player());
    setTouchEnabled(false);
    m_cardToBeConfirmed = nullptr;
    QPointer<GameViewControllerX> self(this);
    layoutOriginal(hand, [self, completion = std::move(completion)] {
        self->setTouchEnabled(true);
        if (completion)
            QMetaObject::invokeMethod(self, completion, Qt::QueuedConnection);
    });
}

void GameViewControllerX::unselectHand() {
    if (!m_selectedHand)
        return;
    setTouchEnabled(false);
    m_selectedHand = nullptr;
    QPointer<GameViewControllerX> self(this);
    layoutOriginal(handOfSeat(m_deal->currentPlayer()), [self] { self->setTouchEnabled(true); });
}

void GameViewControllerX::tapisTouched() {
    QVLog::info(QStringLiteral("tapisTouched"));
    if (GameSideBarViewController* game = sideBar())
        game->unzoomBidsInSequence();
    updateSideAdvisorToLastPlayed();
    // A click that closes a STOP explanation does nothing more.
    const bool explanationOpen = m_bidAdvisor && m_bidAdvisor->stopExplanation();
    hideReglette();
    if (m_closed || explanationOpen)
        return;
    if (!m_touchesEnabled)
        return;
    if (m_cardToBeConfirmed) {
        cancelPendingCard(nullptr);
        return;
    }
    if (m_needTouchToContinue || m_waitingForTrickCollection)
        return;
    unselectOnClick();
}

void GameViewControllerX::unselectOnClick() {
    // During the auction the zoomed bid lets go, else its next click would play it.
    if (m_isBidsPhase) {
        if (m_selectedBid)
            unSelectBid(m_selectedBid);
        return;
    }
    unselectHand();
}

void GameViewControllerX::playCard(const Card& card) {
    m_advice->userActed();
    setTouchEnabled(false);
    m_claimButtonEnabled = false;
    if (m_claimButton)
        m_claimButton->setEnabled(false);
    m_deal->setStep(m_deal->step() + 1);
    cardPlayed(std::make_shared<Card>(card.value(), card.color(), card.player()));
    if (m_closed)
        return;
    if (!m_isMultiplayer) {
        if (EventManager* events = QVCore::sharedCore().eventManager())
            events->setPollingFrequency(EventManager::PollingFrequency::fast);
    }
    if (m_tableCenter)
        m_tableCenter->unfocusAllPlayer(true);
    playCard(Card::stringForCardWithValue(card.value(), card.color()), 2);
}

void GameViewControllerX::playCard(const QString& text, unsigned retryCounter) {
    if (retryCounter == 0) {
        close();
        return;
    }
    QPointer<GameViewControllerX> self(this);
    GameService(QVCore::sharedCore().coreServer())
        .playCard(
            text, m_gameID.value_or(QString()), [self, text, retryCounter](bool, const ErrorPtr& error) {
                if (!self || self->m_closed || !error)
                    return;
                self->sendFailed(error, retryCounter - 1,
                                 [self, text, retryCounter] { self->playCard(text, retryCounter - 1); });
            });
}

// ---- Tricks ----

void GameViewControllerX::endTrick(qint64 winner) {
    QVLog::info(QStringLiteral("endTrick winner:%1").arg(winner));
    m_deal->setCurrentPlayer(winner);
    m_selectedHand = nullptr;
    m_currentTrickWinner = winner;
    const double delay =
        playerSettings() ? playerSettings()->autoCollectTricks() : PlayerSettings().autoCollectTricks();
    m_waitingForTrickCollection = true;
    const bool dummy = m_isMultiplayer && m_playerOnTable == m_deal->deadPlayer();
    const CardPlayRules::Collection collection = CardPlayRules::collection(delay, dummy);
    setTouchEnabled(true);
    if (collection.prompt)
        showCollectionRequired(true, false);
    if (collection.timer) {
        m_collectionTimer.stop();
        m_collectionWinner = winner;
        m_collectionTimer.start(qMax(0, int(std::lround(collection.delay * 1000))));
    }
}

void GameViewControllerX::collectTrick() {
    // A late tick finds no trick waiting.
    if (!m_waitingForTrickCollection || m_closed)
        return;
    m_collectionTimer.stop();
    m_waitingForTrickCollection = false;
    collectTrickByPlayer(m_collectionWinner);
}

void GameViewControllerX::collectTrickByPlayer(qint64 winner) {
    setTouchEnabled(false);
    showCollectionRequired(false, false);
    // The trick goes to the declaring side's corner of the table centre or to the defenders'.
    QPointF target = tableCenterSceneRect().topLeft();
    if (winner != -1 && m_tableCenter) {
        QGraphicsItem* label = m_deal->playerIsInDeclaringTeam(winner)
                                   ? static_cast<QGraphicsItem*>(m_tableCenter->wontricksLabel())
                                   : static_cast<QGraphicsItem*>(m_tableCenter->lostTricksLabel());
        if (label)
            target = label->mapToScene(label->boundingRect().center());
    }
    const QList<CardView*> views = m_playedCards;
    QPointer<GameViewControllerX> self(this);
    auto remaining = std::make_shared<qsizetype>(views.size());
    auto finished = [self, views] {
        if (!self || self->m_closed)
            return;
        for (CardView* view : views) {
            self->m_playedCards.removeOne(view);
            delete view;
        }
        if (self->m_tableCenter)
            self->m_tableCenter->updateWonLostTrickLabels(true);
        const auto resume = [self] {
            if (!self || self->m_closed)
                return;
            if (self->m_pump)
                self->m_pump->forceProcessEvent(true);
            self->setProcessEvent(true);
        };
        // The tricks and side bar bubbles hold the pump until they close.
        if (!self->m_tooltips.trickCollected(self->m_deal->numberOfFinishedTrick(), resume))
            resume();
        self->m_waitingForTrickCollection = false;
        if (GameSideBarViewController* game = self->sideBar())
            game->update();
        self->m_currentTrickWinner = -1;
    };
    if (views.isEmpty()) {
        QMetaObject::invokeMethod(this, finished, Qt::QueuedConnection);
        return;
    }
    QVXSoundManager::sharedManager().playTrick();
    const double time = seconds(CardPlayRules::baseSeconds(0.5, animationSpeed()));
    for (CardView* view : views)
        view->animateMoveTo(target, view->angle(), time, 0, 0, [remaining, finished] {
            if (--*remaining == 0)
                finished();
        });
}

void GameViewControllerX::showCollectionRequired(bool show, bool centred) {
    m_collectionPrompt = show;
    if (!m_tableCenter)
        return;
    m_tableCenter->hideCollectionRequired();
    if (show)
        m_tableCenter->showCollectionRequired(centred);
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
    m_claimButton = button;
    if (button) {
        connect(button, &QAbstractButton::clicked, this, [this] { claimButtonClicked(); });
        button->setEnabled(m_claimButtonEnabled);
    }
}

bool GameViewControllerX::claimIsEnabled(bool canPlay) const {
    const PlayerSettings settings = playerSettings() ? *playerSettings() : PlayerSettings();
    const ContextInfoPtr context = QVCore::sharedCore().contextInfo();
    return CardPlayRules::claimIsEnabled(settings.claimEnabled(), context && context->enableClaim(), canPlay,
                                         m_deal->numberOfFinishedTrick(), m_playedCards.size());
}

void GameViewControllerX::updateClaimButton() {
    if (m_claimIsReport)
        return;
    m_claimButtonEnabled =
        !m_isBidsPhase &&
        claimIsEnabled(m_deal->userCanPlay(m_table, m_deal->currentPlayer(), m_playerID, m_isMultiplayer));
    if (m_claimButton)
        m_claimButton->setEnabled(m_claimButtonEnabled);
}

void GameViewControllerX::claimButtonClicked() {
    if (m_closed)
        return;
    if (m_isViewer) {
        if (m_viewer)
            m_viewer->showTricksViewer();
        return;
    }
    if (m_claimIsReport) {
        if (GameSideBarViewController* game = sideBar())
            game->reportDeal();
        return;
    }
    QPointer<GameViewControllerX> self(this);
    auto claim = [self](qint64 tricks) {
        if (self && !self->m_closed)
            self->claimTricks(tricks);
    };
    if (m_claimPopup) {
        m_claimPopup(m_deal->numberOfRemainingTrick(), claim);
        return;
    }
    QVXPopupManager::sharedManager().showClaim(m_deal, claim, m_deal->numberOfRemainingTrick(),
                                               m_playerOnTable);
}

void GameViewControllerX::setClaimChoicesEnabled(bool enabled) {
    if (!m_claimChoices)
        return;
    for (QAbstractButton* button : m_claimChoices->findChildren<QAbstractButton*>())
        button->setEnabled(enabled);
}

void GameViewControllerX::claimTricks(qint64 numTricks) {
    // One claim per choice: a second click while the first is out sends nothing.
    if (m_claimOut)
        return;
    m_claimOut = true;
    m_claimChoices = QVXMainWindowController::wController().currentPopup();
    setClaimChoicesEnabled(false);
    m_claimButtonEnabled = false;
    if (m_claimButton)
        m_claimButton->setEnabled(false);
    setTouchEnabled(false);
    layoutOriginal(handOfSeat(m_playerOnTable));
    QVXMainWindowController::wController().showActivityIndicator();
    QPointer<GameViewControllerX> self(this);
    GameService(QVCore::sharedCore().coreServer())
        .claimWithNumTricks(
            numTricks, m_gameID.value_or(QString()), m_deal->step(),
            [self, numTricks](bool accepted, const ErrorPtr& error) {
                QVXMainWindowController::wController().hideActivityIndicator();
                if (!self || self->m_closed)
                    return;
                self->m_claimOut = false;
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
                                            if (!self || self->m_closed)
                                                return;
                                            self->setTouchEnabled(true);
                                            self->updateClaimButton();
                                        });
                    return;
                }
                self->m_deal->setClaimed(true);
                self->m_deal->setNumClaimedTrick(numTricks);
                self->m_deal->setPlayerThatClaimed(self->m_table->playerForPlayerID(self->m_playerID));
                self->m_lev = self->m_deal->numberOfWonTrickBydeclaringTeam();
                self->setProcessEvent(true);
                // Only the choices that sent the claim close, never a popup opened since.
                if (self->m_claimChoices &&
                    QVXMainWindowController::wController().currentPopup() == self->m_claimChoices)
                    QVXPopupManager::sharedManager().closePopup();
                self->convertClaimIntoReport();
            });
}

void GameViewControllerX::convertClaimIntoReport() {
    m_claimIsReport = true;
    if (m_claimButton)
        m_claimButton->setText(L(QStringLiteral("ReportDeal")));
}

void GameViewControllerX::spreadClaimedByPlayer(qint64 seat) {
    const qint64 declarer = m_deal->declarant();
    bool answers = !m_isMultiplayer;
    if (m_isMultiplayer) {
        if (m_playerOnTable == declarer)
            answers = true;
        else if (m_playerOnTable != m_deal->deadPlayer())
            answers = m_table->playerIsAdmin();
    }
    m_deal->setClaimed(true);
    m_deal->setPlayerThatClaimed(seat);
    if (m_tableCenter) {
        m_tableCenter->updateToFrame(toBoard(tableRect()));
        m_tableCenter->updateLabelsToFrame(toBoard(tableRect()), m_animationsEnabled);
    }
    for (HandDisplay* hand : m_playersHand) {
        hand->setInShowClaim(true);
        hand->showAllCardsFront();
        hand->updateWithType(6, true, false, {}, 0, nullptr, m_animationsEnabled, scaleFactor(), tableRect());
    }
    if (!answers)
        return resumePump();
    QVLog::info(QStringLiteral("spreadClaimedByPlayer:%1").arg(seat));
    QPointer<GameViewControllerX> self(this);
    auto answered = [self](bool ok, const ErrorPtr& error, std::function<void()> success) {
        if (!self || self->m_closed)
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
        if (!self || self->m_closed)
            return;
        for (HandDisplay* hand : self->m_playersHand)
            hand->setInShowClaim(false);
        GameService(QVCore::sharedCore().coreServer())
            .setClaimSpreadResponse(true, self->m_gameID.value_or(QString()),
                                    [self, seat, answered](bool ok, const ErrorPtr& error) {
                                        answered(ok, error, [self, seat] {
                                            self->m_deal->setClaimed(true);
                                            self->m_deal->setPlayerThatClaimed(seat);
                                            self->setTouchEnabled(false);
                                            self->updateFrames();
                                            self->convertClaimIntoReport();
                                        });
                                    });
    };
    auto no = [self, answered] {
        if (!self || self->m_closed)
            return;
        self->m_deal->setClaimed(false);
        self->m_deal->setPlayerThatClaimed(-1);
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
        GameService(QVCore::sharedCore().coreServer())
            .setClaimSpreadResponse(false, self->m_gameID.value_or(QString()),
                                    [self, answered](bool ok, const ErrorPtr& error) {
                                        answered(ok, error, [self] {
                                            self->updateFrames();
                                            self->setTouchEnabled(false);
                                            QVXPopupManager::sharedManager().closePopup();
                                        });
                                    });
    };
    showChoicePopup(L(QStringLiteral("Finish?")),
                    L(seat == 0 || seat == 2 ? QStringLiteral("claimNS") : QStringLiteral("claimEW")),
                    L(QStringLiteral("Yes")), L(QStringLiteral("No")), yes, no);
}

void GameViewControllerX::spreadAcceptedByPlayer(qint64 seat) {
    const bool answered = !m_isMultiplayer || m_playerOnTable == m_deal->declarant() ||
                          (m_playerOnTable != m_deal->deadPlayer() && m_table->playerIsAdmin());
    if (!answered)
        showInfoPopup(L(QStringLiteral("Information")), L(QStringLiteral("AdminHasAcceptedToSpread")),
                      L(QStringLiteral("Ok")), {});
    m_deal->setClaimed(true);
    m_deal->setPlayerThatClaimed(seat);
    resumePump();
}

void GameViewControllerX::gameClaimedByPlayer(qint64 seat, qint64 numTrick) {
    const qint64 declarer = m_deal->declarant();
    if (declarer != -1 && !Deal::isInSameTeam(m_playerOnTable, declarer)) {
        QPointer<GameViewControllerX> self(this);
        showInfoPopup(L(QStringLiteral("Information")), L(QStringLiteral("AdminHasAcceptedToSpread")),
                      L(QStringLiteral("Ok")), [self] {
                          if (!self || self->m_closed)
                              return;
                          self->m_deal->setClaimed(true);
                          self->resumePump();
                      });
    }
    m_deal->setClaimed(true);
    m_deal->setPlayerThatClaimed(seat);
    m_deal->setNumClaimedTrick(numTrick);
}

void GameViewControllerX::showAllCards() {
    m_needTouchToContinue = true;
    setTouchEnabled(true);
    qDeleteAll(m_playedCards);
    m_playedCards.clear();
    showTableCenterMessage({});
    showCollectionRequired(true, true);
    if (m_tableCenter) {
        m_tableCenter->unfocusAllPlayer(true);
        m_tableCenter->updateLabelsToFrame(toBoard(tableRect()), m_animationsEnabled);
    }
    m_deal->setIsClosed(true);
    if (GameSideBarViewController* game = sideBar())
        game->disableButtonsExceptClose();
    const quint64 back =
        playerSettings() ? playerSettings()->cardBackIndex() : PlayerSettings().cardBackIndex();
    for (const CardPtr& played : m_deal->playedCards()) {
        HandDisplay* hand = handOfSeat(played->player());
        if (!hand)
            continue;
        auto card = std::make_shared<Card>(played->value(), played->color(), played->player());
        auto* view = new CardView(QRectF(QPointF(0, 0), CardView::cardSize()), card, back, false);
        view->setDelegate(this);
        m_boardView->boardScene()->addItem(view);
        hand->addCardView(view);
        if (const HandPtr cards = m_deal->playerCards(played->player()))
            cards->addCard(card);
    }
    for (HandDisplay* hand : m_playersHand) {
        hand->showAllCardsFront();
        hand->updateWithType(6, true, false, {}, 0, nullptr, m_animationsEnabled, scaleFactor(), tableRect());
    }
}

void GameViewControllerX::touchedAfterClaim() {
    setTouchEnabled(true);
    goToNextScreen();
}

// ---- End of the deal ----

void GameViewControllerX::endGame(qint64 score) {
    QVLog::info(QStringLiteral("endGame score:%1").arg(score));
    m_deal->setScore(score);
    if (m_tournament) {
        m_tournament->incrementPlayedDeals();
        m_tournament->setCurrentDealIndex(-1);
    }
    if (EventManager* events = QVCore::sharedCore().eventManager())
        events->setPollingFrequency(EventManager::PollingFrequency::slow);
    if (m_deal->claimed()) {
        setTouchEnabled(false);
        setProcessEvent(false);
        showAllCards();
    } else if (m_deal->isReplay()) {
        openNextScreen();
    } else {
        goToNextScreen();
    }
    finishedDeal();
}

void GameViewControllerX::finishedDeal() {
    QVCore& core = QVCore::sharedCore();
    SessionSummaries& summaries = core.summaries();
    const qint64 category = m_tournament ? m_tournament->categoryID() : -1;
    const qint32 place = m_tournament ? m_tournament->indexOfDeal(m_deal->dealID().value_or(QString())) : -1;
    const bool last = m_tournament && m_tournament->dealCount() > 0 && place == m_tournament->dealCount();
    const DealEndRules::Counters counters = DealEndRules::counters(
        category, m_deal->isReplay(), place == 1, last, m_duelHistory != nullptr, m_author != nullptr);
    switch (counters.summary) {
    case DealEndRules::Summary::Duel:
        summaries.finishedDeal(m_deal, m_tournament, m_duelHistory);
        break;
    case DealEndRules::Summary::PerPair:
        if (m_partnerPlayer)
            summaries.finishedPerPairDeal(m_deal, m_tournament, m_partnerPlayer->playerID());
        break;
    case DealEndRules::Summary::Series:
        if (counters.seriesPlayed && summaries.series()) {
            SerieRankingForPlayer2 series = *summaries.series();
            series.setNbTournamentPlayed(series.nbTournamentPlayed() + 1);
            summaries.setSeries(series);
        }
        break;
    case DealEndRules::Summary::None:
        break;
    }
    if (counters.authorPlayed) {
        m_author->setNbTournamentPlayed(
            std::min(m_author->nbTournamentTotal(), m_author->nbTournamentPlayed() + 1));
        m_author->setTournament(nullptr);
    }
    const auto mark = [](const ChallengeSerieDataPtr& summary, bool dirty, bool played) {
        if (!summary)
            return;
        if (dirty)
            summary->setDirty(true);
        if (played)
            summary->setNbTournamentPlayed(summary->nbTournamentPlayed() + 1);
    };
    mark(summaries.elites(), counters.elitesDirty, counters.elitesPlayed);
    mark(summaries.easyTournaments(), counters.easyDirty, counters.easyPlayed);
    core.tournamentBadges().setDirty(true);
    const PlayerInfoPtr player = core.player();
    if (player && player->stats())
        player->stats()->setHasPlayedAtLeastOneDeal(true);
}

void GameViewControllerX::tableCenterTouched() {
    if (GameSideBarViewController* game = sideBar())
        game->unzoomBidsInSequence();
    hideReglette();
    updateSideAdvisorToLastPlayed();
    if (m_closed || !m_touchesEnabled)
        return;
    if (m_cardToBeConfirmed) {
        cancelPendingCard(nullptr);
        return;
    }
    if (m_waitingForTrickCollection) {
        m_collectionTimer.stop();
        m_waitingForTrickCollection = false;
        setTouchEnabled(false);
        collectTrickByPlayer(m_currentTrickWinner);
        return;
    }
    if (m_needTouchToContinue) {
        touchedAfterClaim();
        return;
    }
    unselectOnClick();
}

void GameViewControllerX::goToNextScreen() {
    if (m_pump)
        m_pump->forceProcessEvent(false);
    if (EventManager* events = QVCore::sharedCore().eventManager())
        events->setTableID(-1);
    QVTooltipManager::sharedInstance().incrementFinishedDeal();
    const QVCore& core = QVCore::sharedCore();
    const PlayerInfoPtr player = core.player();
    const ContextInfoPtr context = core.contextInfo();
    const DealEndRules::Prompt prompt =
        DealEndRules::prompt(m_tournament ? m_tournament->categoryID() : -1, player && player->hasPseudo(),
                             player && player->hasEmail(), player && player->hasPassword(), m_nbPlayedDeals,
                             context ? context->promptCredentialsFrequency1() : 0,
                             context ? context->promptCredentialsFrequency2() : 0);
    QString promptClass;
    switch (prompt) {
    case DealEndRules::Prompt::None:
        break;
    case DealEndRules::Prompt::Nickname:
        promptClass = QStringLiteral("QVXChoosePseudoViewController");
        break;
    case DealEndRules::Prompt::Email:
        promptClass = QStringLiteral("QVXPromptEmailViewController");
        break;
    case DealEndRules::Prompt::Password:
        promptClass = QStringLiteral("QVXPromptPasswordViewController");
        break;
    }
    // A prompt whose screen is not built yet is skipped; a real one leads on when it goes.
    if (promptClass.isEmpty() || !ScreenFactory::isRegistered(promptClass)) {
        loadNextScreen();
        return;
    }
    QPointer<GameViewControllerX> self(this);
    const auto next = [self] {
        if (self)
            self->loadNextScreen();
    };
    // The e-mail and password prompts say when their road ends, which may be after an error
    // popup or a prompt that follows them.
    const bool nickname = prompt == DealEndRules::Prompt::Nickname;
    QVXViewController* screen = ScreenFactory::create(
        promptClass, PromptSetup{prompt == DealEndRules::Prompt::Email ? 1 : 0,
                                 nickname ? std::function<void()>() : std::function<void()>(next)});
    if (!screen) {
        loadNextScreen();
        return;
    }
    if (nickname)
        connect(screen, &QObject::destroyed, this, next);
    QVXMainWindowController& window = QVXMainWindowController::wController();
    if (prompt == DealEndRules::Prompt::Password) {
        window.showPopup(screen);
    } else {
        window.clearPopupStack();
        window.showPopup(screen, true);
    }
}

void GameViewControllerX::stopTimersAndAnimations() {
    if (m_boardView)
        m_boardView->hideActivityIndicator();
    center().removeObserver(this);
    if (m_pump)
        m_pump->stop();
    m_collectionTimer.stop();
}

void GameViewControllerX::loadNextScreen() {
    if (m_closed)
        return;
    // A passed-out deal leaves from its contract panel: it counts as played.
    if (m_contractDisplayed && m_deal->contract() && m_deal->contract()->isPass()) {
        m_contractDisplayed = false;
        QVCore::sharedCore().summaries().finishedDeal(m_deal, m_tournament, m_duelHistory);
        QVTooltipManager::sharedInstance().incrementFinishedDeal();
    }
    stopTimersAndAnimations();
    openNextScreen();
    // Whatever answers or ticks come after belong to a finished table.
    m_closed = true;
}

void GameViewControllerX::restartReplay(QObject*, std::function<void()> onAccept) {
    m_actions->restartReplay(std::move(onAccept));
}

void GameViewControllerX::openNextScreen() {
    const qint64 category = m_tournament ? m_tournament->categoryID() : -1;
    const std::optional<QString> dealID = m_deal->dealID();
    QVXMainWindowController& window = QVXMainWindowController::wController();
    switch (DealEndRules::nextScreen(category, m_deal->isReplay())) {
    case DealEndRules::NextScreen::ReplayResult: {
        QVXViewController* result = ScreenFactory::create(ReplayResultScreen::kScreenClass);
        if (!result)
            return;
        if (auto* screen = dynamic_cast<ReplayResultScreen*>(result)) {
            screen->setDealID(dealID.value_or(QString()));
            screen->setCategoryID(category);
            screen->setParentGameViewController(this);
            screen->setup();
        }
        QVXPopupManager::sharedManager().showPopup(result);
        return;
    }
    case DealEndRules::NextScreen::PartnerEndOfDeal: {
        QVXViewController* popup = ScreenFactory::create(QStringLiteral("QVXPerPairEndDealPopup"),
                                                         GameIDSetup{m_gameID.value_or(QString())});
        const qint64 partner = m_partnerPlayer ? m_partnerPlayer->playerID() : -1;
        close();
        if (MainScreen* main = mainScreen()) {
            main->showHome(false);
            if (partner != -1)
                main->showCDV(partner);
            main->showViewController(popup);
        } else {
            delete popup;
        }
        return;
    }
    case DealEndRules::NextScreen::Duel:
        // The duel popup is opened by the duel screens from the main screen.
        window.showMain();
        return;
    case DealEndRules::NextScreen::LessonComment:
    case DealEndRules::NextScreen::DealComment: {
        // The comment screen fetches its comment itself once it is built.
        DealCommentSetup setup;
        setup.dealID = dealID.value_or(QString());
        QVXViewController* comment =
            ScreenFactory::create(QStringLiteral("QVXDealCommentViewController"), setup);
        window.showMain();
        if (MainScreen* main = mainScreen())
            main->showViewController(comment, true, false);
        else
            delete comment;
        return;
    }
    case DealEndRules::NextScreen::DealResult:
        break;
    }
    QVXViewController* screen = ScreenFactory::create(DealResultScreen::kScreenClass);
    const bool last = m_tournament && m_tournament->dealCount() > 0 &&
                      m_tournament->indexOfDeal(dealID.value_or(QString())) == m_tournament->dealCount();
    const std::optional<QString> shown =
        m_tournament ? DealEndRules::resultDealID(m_tournament->played(), m_tournament->dealIds(), dealID)
                     : dealID;
    if (auto* result = dynamic_cast<DealResultScreen*>(screen)) {
        result->setCategoryID(category);
        result->setPlayVoice(true);
        result->setFromGame(true);
        result->setIsClosedOrPlayed(last);
        if (shown)
            result->setDealID(shown);
    }
    window.showMain();
    MainScreen* main = mainScreen();
    if (!main) {
        window.showViewController(screen, true);
        return;
    }
    if (dynamic_cast<DealResultScreen*>(main->getCurrentViewController()))
        main->showControllerWithCurrentRemove(screen);
    else
        main->showViewController(screen);
}

bool GameViewControllerX::checkTournamentExpired(const ErrorPtr& error) {
    if (!error || !BiddingRules::isExpiry(error->code()))
        return false;
    QPointer<GameViewControllerX> self(this);
    const qint64 category = m_tournament ? m_tournament->categoryID() : -1;
    showInfoPopup(L(QStringLiteral("Warning")), error->localizedDescription(), L(QStringLiteral("Close")),
                  [self, category] {
                      if (!self)
                          return;
                      MainScreen* main = mainScreen();
                      if (main && category == 6) {
                          main->clean();
                          main->showTimezone();
                          QVXMainWindowController::wController().showMain();
                      } else if (main && category == 12) {
                          main->clean();
                          main->showHome(false);
                          QVXMainWindowController::wController().showMain();
                      } else {
                          self->close();
                      }
                  });
    return true;
}

void GameViewControllerX::showChoicePopup(const QString& title, const QString& message, const QString& yes,
                                          const QString& no, std::function<void()> yesHandler,
                                          std::function<void()> noHandler) {
    if (m_choicePopup) {
        m_choicePopup(title, message, yes, no, std::move(yesHandler), std::move(noHandler));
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
        if (const HandDisplay* hand = handOfSeat(m_currentPlayer))
            item = hand->focusView();
    if (!item || !m_boardView)
        return {m_boardView, m_boardView ? m_boardView->rect() : QRect()};
    return {m_boardView, m_boardView->mapFromScene(item->sceneBoundingRect()).boundingRect()};
}

} // namespace qv
