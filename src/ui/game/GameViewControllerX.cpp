#include "ui/game/GameViewControllerX.h"

#include "events/EventManager.h"
#include "events/EventNotifications.h"
#include "events/QVEvent.h"
#include "game/GameTableRules.h"
#include "game/TableGeometry.h"
#include "game/TableSpace.h"
#include "model/ConventionManager.h"
#include "platform/Localization.h"
#include "platform/QVLog.h"
#include "records/PlayerInfo.h"
#include "session/GameStarters.h"
#include "session/QVCore.h"
#include "session/SessionShell.h"
#include "ui/game/TapisView.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/table/CardView.h"
#include "ui/table/HandDisplay.h"

#include <QCoreApplication>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsPathItem>
#include <QGraphicsSimpleTextItem>
#include <QHBoxLayout>
#include <QPainterPath>
#include <QPen>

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
constexpr qreal kTableCenterRadius = 14;

PlayerSettingsPtr playerSettings() {
    const PlayerInfoPtr player = QVCore::sharedCore().player();
    return player ? player->settings() : nullptr;
}

NotificationCenter& center() {
    return NotificationCenter::defaultCenter();
}
} // namespace

GameViewControllerX::GameViewControllerX(QWidget* parent)
    : QVXViewController(parent) {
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
    m_isViewer = m_deal->isClosed();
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

    layoutHands(m_animationsEnabled);
    if (!m_isBidsPhase)
        redrawTrickInProgress();
    if (!m_isViewer)
        startGame();
}

void GameViewControllerX::teardown() {
    if (m_pump) {
        m_pump->stop();
        delete m_pump;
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
        view->setAngle(TableSpace::toSceneAngle(place.angle));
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
    // The play phase's own re-layout (the centre's labels, the dummy's types) comes with card play.
    fillHands();
    layoutHands(m_animationsEnabled);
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

void GameViewControllerX::updateSideBarFrame() {
    if (m_rightView)
        m_rightView->setFixedWidth(int(TableGeometry::sideBarWidth(width())));
}

void GameViewControllerX::addTableCenter() {
    delete m_tableCenter;
    m_dealNumLabel = nullptr;
    m_tableCenter = new QGraphicsPathItem;
    m_tableCenter->setZValue(kTableCenterZ);
    m_tableCenter->setAcceptedMouseButtons(Qt::NoButton);
    m_tableCenter->setBrush(QColor(0, 0, 0, 46));
    m_tableCenter->setPen(QPen(QColor(255, 255, 255, 60), 1.5));
    m_boardView->boardScene()->addItem(m_tableCenter);
    updateFrames();
    updateDealNum();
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
    const QRectF centre = m_tableCenter->path().boundingRect();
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
    QPainterPath path;
    path.addRoundedRect(TableSpace::toScene(rect, m_boardView->boardScene()->sceneRect().height()),
                        kTableCenterRadius, kTableCenterRadius);
    m_tableCenter->setPath(path);
    for (HandDisplay* hand : m_playersHand) {
        if (hand)
            hand->updateFrames(m_isBidsPhase, {}, scale, rect);
    }
    if (!m_isBidsPhase) {
        const qreal height = m_boardView->boardScene()->sceneRect().height();
        const QSizeF size = CardView::cardSize() * (scale * 0.5 * 0.9);
        for (CardView* view : std::as_const(m_playedCards)) {
            const qint32 position =
                TableGeometry::playedCardPosition(*m_table, view->card()->player(), m_playerID, m_invertDead);
            const TableGeometry::Placement place = TableGeometry::positionForPlayedCard(rect, position);
            const QPointF centre = TableSpace::toScene(place.center, height);
            view->setAngle(0);
            view->setFrame(
                QRectF(centre - QPointF(std::round(size.width() / 2), std::round(size.height() / 2)),
                       QSizeF(std::round(size.width()), std::ceil(size.height()))));
            view->setAngle(TableSpace::toSceneAngle(place.angle));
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
    case GameTableRules::StartAction::ChooseConventions:
        // The choice screen belongs to the account screens; until it is there the start goes on
        // with the conventions, as after that screen's dismissal.
        conventions.setNeedsConventionSelection(false);
        if (const PlayerSettingsPtr settings = playerSettings())
            QVCore::sharedCore().saveSettings(settings->toString());
        doStartGame(true);
        break;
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
    if (m_boardView)
        m_boardView->hideActivityIndicator();
    center().removeObserver(this);
    if (m_pump)
        m_pump->stop();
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

void GameViewControllerX::setCurrentPlayer(qint64 seat) {
    m_currentPlayer = seat;
    m_deal->setCurrentPlayer(seat);
    if (m_boardView)
        m_boardView->hideActivityIndicator();
    resumePump();
}

void GameViewControllerX::gameEngineError() {
    showInfoPopup(L(QStringLiteral("Error")), L(QStringLiteral("Game engine error")), L(QStringLiteral("Ok")),
                  {});
}

void GameViewControllerX::bidPlayed(const QVBidPtr& bid) {
    // The model follows the auction even before the bids are drawn.
    if (bid)
        m_deal->bidPlayedWithValue(bid->value(), bid->color(), bid->player(), bid->isAlert());
    resumePump();
}

void GameViewControllerX::cardPlayed(const CardPtr& card) {
    if (card)
        m_deal->cardPlayedWithValue(card->value(), card->color(), card->player());
    resumePump();
}

void GameViewControllerX::contractSet(const Contract& contract) {
    m_deal->setContract(contract);
    resumePump();
}

void GameViewControllerX::tournamentFinished() {
    if (m_tournament)
        m_tournament->setPlayed(true);
    const PlayerInfoPtr player = QVCore::sharedCore().player();
    if (player && player->stats())
        player->stats()->setHasPlayedAtLeastOneDeal(true);
}

void GameViewControllerX::spreadAcceptedByPlayer(qint64) {
    resumePump();
}

void GameViewControllerX::receivedAdvice(const QString&) {}

void GameViewControllerX::gameClaimedByPlayer(qint64, qint64) {
    resumePump();
}

void GameViewControllerX::endTrick(qint64) {
    resumePump();
}

void GameViewControllerX::endGame(qint64) {
    resumePump();
}

void GameViewControllerX::spreadClaimedByPlayer(qint64) {
    resumePump();
}

void GameViewControllerX::cardTouched(CardView*) {}

} // namespace qv
