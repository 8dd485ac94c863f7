#include "ui/game/TableLayout.h"
#include "game/GameEventPump.h"
#include "ui/game/GameBidAdvisor.h"
#include "ui/game/GameViewControllerX.h"
#include "ui/game/TableAdvice.h"
#include "ui/game/TableVoice.h"
#include "ui/game/TapisView.h"

#include "game/GameTableRules.h"
#include "game/TableGeometry.h"
#include "game/TableSpace.h"
#include "platform/Localization.h"
#include "platform/QVLog.h"
#include "session/QVCore.h"
#include "ui/game/GameViewerController.h"
#include "ui/kit/BidItemX.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/StopItemX.h"
#include "ui/kit/UIDefs.h"
#include "ui/table/BoardStacking.h"
#include "ui/table/CardView.h"
#include "ui/table/CenterTextItem.h"
#include "ui/table/GameSideBarContainerViewController.h"
#include "ui/table/GameSideBarViewController.h"
#include "ui/table/HandDisplay.h"
#include "ui/table/QVXContractSetViewController.h"
#include "ui/table/TableCenterView.h"

#include <QGraphicsDropShadowEffect>
#include <QGraphicsSimpleTextItem>
#include <QVBoxLayout>

#include <cmath>

namespace qv {

namespace {

constexpr qreal kTableCenterZ = -1;

} // namespace

TableLayout::TableLayout(GameViewControllerX& screen, TableState& state)
    : m_screen(screen)
    , m_state(state) {}

void TableLayout::createHands() {
    for (HandDisplay*& hand : m_screen.m_playersHand)
        hand = new HandDisplay(m_screen.m_boardView->boardScene(), &m_screen, &m_screen, &m_screen);
}

void TableLayout::fillHands() {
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
        m_screen.m_playersHand[size_t(position)]->createCardsForPlayer(
            seat, position, m_state.table, m_state.deal, m_state.playerID, m_state.invertDead, back);
    }
}

void TableLayout::layoutHands(bool animated) {
    const double scale = m_screen.scaleFactor();
    const QRectF rect = m_screen.tableRect();
    if (m_state.isBidsPhase) {
        m_screen.m_playersHand[2]->updateWithType(southDisplayType(), true, true, {}, 0, nullptr, animated,
                                                  scale, rect);
        m_screen.m_playersHand[2]->setOriginalDisplayType(southDisplayType());
        for (int position : {0, 1, 3}) {
            m_screen.m_playersHand[size_t(position)]->updateWithType(6, false, true, {}, 0, nullptr, false,
                                                                     scale, rect);
            m_screen.m_playersHand[size_t(position)]->setOriginalDisplayType(6);
        }
        return;
    }
    for (int position = 0; position < 4; ++position) {
        const qint64 type = position == 2 && !m_state.isViewer ? southDisplayType() : 6;
        m_screen.m_playersHand[size_t(position)]->updateWithType(type, false, false, {}, 0, nullptr, animated,
                                                                 scale, rect);
        m_screen.m_playersHand[size_t(position)]->setOriginalDisplayType(type);
    }
    if (!m_state.deal->playedCards().isEmpty()) {
        const qint64 dummy = m_state.table->positionForPlayer(m_state.deal->deadPlayer(), m_state.playerID,
                                                              m_state.invertDead);
        if (dummy >= 0 && dummy < 4) {
            HandDisplay* hand = m_screen.m_playersHand[size_t(dummy)];
            hand->showAllCardsFront();
            hand->updateWithType(0, true, false, {}, 0, nullptr, animated, scale, rect);
            hand->setOriginalDisplayType(0);
        }
    }
}

void TableLayout::redrawTrickInProgress() {
    const QList<CardPtr>& played = m_state.deal->playedCards();
    const qint64 count = GameTableRules::cardsOfTrickInProgress(played.size());
    const double scale = m_screen.scaleFactor() * 0.5 * 0.9;
    const QSizeF size(std::round(CardView::cardSize().width() * scale),
                      std::round(CardView::cardSize().height() * scale));
    const quint64 back = m_screen.m_services.settings().cardBackIndex();
    const qreal height = m_screen.m_boardView->boardScene()->sceneRect().height();
    for (qsizetype i = played.size() - count; i < played.size(); ++i) {
        const Card& source = *played.at(i);
        auto card = std::make_shared<Card>(source.value(), source.color(), source.player());
        const TableGeometry::Placement place = m_screen.placement().playedCard(source.player());
        const QPointF centre = TableSpace::toScene(place.center, height);
        auto* view = new CardView(QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size), card,
                                  back, true);
        view->setDelegate(&m_screen);
        view->showFront();
        m_screen.m_playedCards.append(view);
        view->setTag(int(m_screen.m_playedCards.size() + 5));
        view->setZValue(view->tag());
        view->setAngle(place.angle);
        m_screen.m_boardView->boardScene()->addItem(view);
    }
}

qint64 TableLayout::southDisplayType() const {
    return GameTableRules::southDisplayType(m_state.displaySouthInLine);
}

void TableLayout::windowDidResize() {
    updateSideBarFrame();
    updateFrames();
    updateDealNum();
    m_screen.update();
}

void TableLayout::contrastChanged(const Notification& notification) {
    const QVariant value = notification.userInfo.value(QStringLiteral("value"));
    if (!value.isValid() || !m_screen.m_boardView)
        return;
    m_screen.m_boardView->setBrightness(value.toDouble());
}

void TableLayout::settingsChanged() {
    if (!m_screen.m_built)
        return;
    const PlayerSettings settings = m_screen.m_services.settings();
    const bool invertNS = settings.invertNS();
    const bool inLine = settings.displaySouthInLine();
    const bool invert =
        GameTableRules::invertDead(false, false, m_state.isBidsPhase, m_state.isMultiplayer, invertNS,
                                   m_state.deal->declarant(), m_state.playerOnTable);
    if (invert == m_state.invertDead && inLine == m_state.displaySouthInLine)
        return;
    const qint64 asked = m_state.deal->currentPlayer();
    if (!m_screen.m_cardPlay->m_cardToBeConfirmed) {
        applySettingsChange(invert, inLine, asked);
        return;
    }
    QPointer<GameViewControllerX> self(&m_screen);
    m_screen.cancelPendingCard([self, invert, inLine, asked] {
        if (self && !self->m_state.closed && self->m_built)
            self->applySettingsChange(invert, inLine, asked);
    });
}

void TableLayout::applySettingsChange(bool invert, bool inLine, qint64 asked) {
    m_screen.unselectHand();
    m_state.invertDead = invert;
    m_state.displaySouthInLine = inLine;
    const double scale = m_screen.scaleFactor();
    const QRectF rect = m_screen.tableRect();
    if (m_state.isBidsPhase) {
        const qint64 type = m_state.isViewer ? 6 : southDisplayType();
        m_screen.m_playersHand[2]->updateWithType(type, false, true, {}, 0, nullptr,
                                                  m_screen.m_animationsEnabled, scale, rect);
        m_screen.m_playersHand[2]->setOriginalDisplayType(type);
        return;
    }
    if (m_screen.m_tableCenter) {
        // The focus goes back to the seat that was to play, once the labels have moved.
        m_screen.m_tableCenter->setInvertDead(m_state.invertDead);
        QPointer<TableCenterView> centre(m_screen.m_tableCenter);
        const qint32 position = m_screen.positionOfPlayer(asked);
        const bool canPlay =
            m_state.deal->userCanPlay(m_state.table, asked, m_state.playerID, m_state.isMultiplayer);
        m_screen.m_tableCenter->updateLabelsToFrame(m_screen.toBoard(rect), m_screen.m_animationsEnabled,
                                                    [centre, position, canPlay] {
                                                        if (centre)
                                                            centre->focusPlayer(position, canPlay, false);
                                                    });
    }
    const qint64 played = m_state.deal->playedCardNumber();
    const qint32 dummy = played > 0 ? m_screen.positionOfPlayer(m_state.deal->deadPlayer()) : -1;
    const qint64 partnerSeat = Table::partnerForPlayer(m_state.playerOnTable);
    const bool partnerDeclares = m_state.deal->declarant() != -1 && m_state.deal->declarant() == partnerSeat;
    for (qint64 position : {1, 3, 0, 2}) {
        const qint64 seat = m_state.table->playerAtPosition(position, m_state.playerID, m_state.invertDead);
        const bool back = GameTableRules::showBackForPlayerPosition(
            position, false, false, m_screen.positionOfPlayer(m_state.playerOnTable),
            m_screen.positionOfPlayer(partnerSeat), partnerDeclares, dummy, played);
        HandDisplay* hand = recreateHand(seat, position, back);
        qint64 type = 6;
        if (position == dummy)
            type = 0;
        else if (position == 2 && !m_state.isViewer)
            type = southDisplayType();
        hand->updateWithType(type, false, false, {}, 0, nullptr, m_screen.m_animationsEnabled, scale, rect);
        hand->setOriginalDisplayType(type);
    }
    BoardStacking::sortByTag(m_screen.m_boardView->boardScene());
    // The trick in progress follows the new orientation.
    updateFrames();
}

void TableLayout::createSideBar() {
    if (m_screen.m_rightView->graphicsEffect())
        return;
    m_screen.m_rightView->setAutoFillBackground(true);
    QPalette palette = m_screen.m_rightView->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_screen.m_rightView->setPalette(palette);
    auto* shadow = new QGraphicsDropShadowEffect(m_screen.m_rightView);
    shadow->setColor(Qt::black);
    shadow->setBlurRadius(10);
    shadow->setOffset(0, 0);
    m_screen.m_rightView->setGraphicsEffect(shadow);
}

void TableLayout::createSideBarContent() {
    delete m_screen.m_sideTabBarController;
    auto* container = new GameSideBarContainerViewController(m_screen.m_rightView);
    container->setObjectName(QStringLiteral("content"));
    container->setParentController(&m_screen);
    container->setup();
    if (!m_screen.m_rightView->layout()) {
        auto* layout = new QVBoxLayout(m_screen.m_rightView);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    m_screen.m_rightView->layout()->addWidget(container);
    m_screen.m_sideTabBarController = container;
    if (GameSideBarViewController* game = m_screen.sideBar()) {
        const PlayerInfoPtr player = m_screen.m_services.player();
        game->setSignedInPlayerID(player ? player->playerID() : -1);
        m_screen.setClaimButton(game->getClaimButton());
    }
}

void TableLayout::updateSideBarFrame() {
    if (m_screen.m_rightView)
        m_screen.m_rightView->setFixedWidth(int(TableGeometry::sideBarWidth(m_screen.width())));
}

void TableLayout::addTableCenter() {
    delete m_screen.m_tableCenter;
    m_screen.m_dealNumLabel = nullptr;
    m_screen.m_tableCenter = new TableCenterView(
        m_screen.toBoard(m_screen.tableRect()), m_state.table, m_state.playerID, m_state.invertDead,
        m_state.isViewer ? m_screen.viewerDeal() : m_state.deal, m_state.isMultiplayer, m_state.isViewer);
    m_screen.m_tableCenter->setZValue(kTableCenterZ);
    BoardStacking::setTag(m_screen.m_tableCenter, -1);
    QObject::connect(m_screen.m_tableCenter, &TableCenterView::tableCenterTouched, &m_screen,
                     [this] { m_screen.tableCenterTouched(); });
    m_screen.m_boardView->boardScene()->addItem(m_screen.m_tableCenter);
    m_screen.m_tableCenter->setLabels(false);
    updateFrames();
    updateDealNum();
    m_screen.createBiddingBox();
}

QString TableLayout::dealNumText() const {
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

void TableLayout::updateDealNum() {
    if (!m_screen.m_tableCenter || !m_state.deal)
        return;
    if (!m_state.isBidsPhase) {
        if (m_screen.m_dealNumLabel)
            m_screen.m_dealNumLabel->setVisible(false);
        return;
    }
    if (!m_screen.m_dealNumLabel) {
        m_screen.m_dealNumLabel = new QGraphicsSimpleTextItem(dealNumText(), m_screen.m_tableCenter);
        m_screen.m_dealNumLabel->setBrush(QVColors::orange());
        m_screen.m_dealNumLabel->setFont(UIDefs::fontOfSize(14));
    }
    placeDealNum();
}

void TableLayout::placeDealNum() {
    // The line's frame is (25, 31, width - 50, 22) from the centre's lower left corner.
    const QRectF centre = m_screen.m_tableCenter->boundingRect();
    const QRectF frame(centre.left() + 25, centre.bottom() - 31 - 22, centre.width() - 50, 22);
    const QRectF text = m_screen.m_dealNumLabel->boundingRect();
    m_screen.m_dealNumLabel->setPos(std::round(frame.center().x() - text.width() / 2),
                                    std::round(frame.center().y() - text.height() / 2));
}

void TableLayout::updateFrames() {
    if (!m_screen.m_tableCenter || !m_screen.m_boardView)
        return;
    const QRectF rect = m_screen.tableRect();
    const double scale = m_screen.scaleFactor();
    m_screen.m_tableCenter->setFrame(m_screen.toBoard(rect));
    for (HandDisplay* hand : m_screen.m_playersHand) {
        if (hand)
            hand->updateFrames(m_state.isBidsPhase, {}, scale, rect);
    }
    m_screen.updateBids();
    m_screen.updatePlayedBidsPositions();
    if (!m_state.isBidsPhase) {
        const qreal height = m_screen.m_boardView->boardScene()->sceneRect().height();
        const QSizeF size = CardView::cardSize() * (scale * 0.5 * 0.9);
        for (CardView* view : std::as_const(m_screen.m_playedCards)) {
            const TableGeometry::Placement place = m_screen.placement().playedCard(view->card()->player());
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

void TableLayout::startCards() {
    m_state.contractDisplayed = false;
    if (m_screen.m_contractSetViewController) {
        m_screen.m_contractSetViewController->setGameViewController(nullptr);
        m_screen.m_contractSetViewController->deleteLater();
    }
    m_screen.removeAuctionViews();
    qDeleteAll(m_screen.m_auction->m_bids);
    m_screen.m_auction->m_bids.clear();
    updateDealNum();
    const PlayerInfoPtr player = m_screen.m_services.player();
    const qint64 signedIn = player ? player->playerID() : -1;
    const bool invertNS = m_screen.m_services.settings().invertNS();
    m_state.invertDead = GameTableRules::invertDead(m_state.isViewer, signedIn != m_state.playerID,
                                                    m_state.isBidsPhase, m_state.isMultiplayer, invertNS,
                                                    m_state.deal->declarant(), m_state.playerOnTable);
    m_screen.setTouchEnabled(false);
    m_screen.setProcessEvent(false);
    updateFrames();

    for (qint64 position : {1, 3, 0}) {
        const qint64 seat = m_state.table->playerAtPosition(position, m_state.playerID, m_state.invertDead);
        recreateHand(seat, position, showBackForPlayerPosition(position));
    }
    if (m_state.invertDead) {
        const qint64 seat = m_state.table->playerAtPosition(2, m_state.playerID, m_state.invertDead);
        m_screen.m_playersHand[2]->createCardsForPlayer(seat, 2, m_state.table, m_state.deal,
                                                        m_state.playerID, m_state.invertDead, false);
    }
    const double scale = m_screen.scaleFactor();
    const QRectF rect = m_screen.tableRect();
    for (qint64 position = 0; position < 4; ++position) {
        const qint64 type = position == 2 ? southDisplayType() : 6;
        m_screen.m_playersHand[size_t(position)]->updateWithType(type, false, false, {}, 0, nullptr,
                                                                 m_screen.m_animationsEnabled, scale, rect);
        m_screen.m_playersHand[size_t(position)]->setOriginalDisplayType(type);
    }
    BoardStacking::sortByTag(m_screen.m_boardView->boardScene());
    if (GameSideBarViewController* game = m_screen.sideBar())
        game->update();
    // Clicks and events come back once the table centre's labels have moved.
    QPointer<GameViewControllerX> self(&m_screen);
    auto moved = [self] {
        if (!self || self->m_state.closed)
            return;
        self->setTouchEnabled(true);
        self->setProcessEvent(true);
    };
    if (!m_screen.m_tableCenter) {
        QTimer::singleShot(0, &m_screen, moved);
        return;
    }
    m_screen.m_tableCenter->unfocusAllPlayer(true);
    m_screen.m_tableCenter->removeBids();
    m_screen.m_tableCenter->updateWonLostTrickLabels(true);
    m_screen.m_tableCenter->setInvertDead(m_state.invertDead);
    m_screen.m_tableCenter->updateLabelsToFrame(m_screen.toBoard(m_screen.tableRect()),
                                                m_screen.m_animationsEnabled, moved);
}

HandDisplay* TableLayout::recreateHand(qint64 seat, qint64 position, bool back) {
    HandDisplay* hand = m_screen.m_playersHand[size_t(position)];
    hand->createCardsForPlayer(seat, position, m_state.table, m_state.deal, m_state.playerID,
                               m_state.invertDead, back);
    if (back)
        hand->showAllCardsBack();
    else
        hand->showAllCardsFront();
    return hand;
}

bool TableLayout::showBackForPlayerPosition(qint64 position) const {
    const qint64 partnerSeat = Table::partnerForPlayer(m_state.playerOnTable);
    const bool partnerDeclares = m_state.deal->declarant() != -1 && m_state.deal->declarant() == partnerSeat;
    return GameTableRules::showBackForPlayerPosition(
        position, false, m_state.isViewer, m_screen.positionOfPlayer(m_state.playerOnTable),
        m_screen.positionOfPlayer(partnerSeat), partnerDeclares,
        m_screen.positionOfPlayer(m_state.deal->deadPlayer()), m_state.deal->playedCardNumber());
}

} // namespace qv
