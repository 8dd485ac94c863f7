/*
 * Places what stands on the felt and fills the side bar, reading the deal and phase from the
 * shared TableState and reaching the views through CardTable. Hands are made first, then filled
 * with cards, then laid out; after a resize updateFrames moves the existing items, while a
 * settings change or the start of play recreates hands. Seats are translated to screen positions 0
 * to 3 through invertDead, so that flag must be current before hands are created or the centre's
 * labels move. Work that ends after an animation checks that its objects still exist before
 * touching them.
 */
#include "ui/game/TableLayout.h"
#include "game/TableState.h"
#include "ui/game/CardTable.h"
#include "ui/game/TableServices.h"
#include "ui/kit/TapisView.h"

#include "game/GameTableRules.h"
#include "game/TableGeometry.h"
#include "game/TableSpace.h"
#include "platform/Localization.h"
#include "platform/QVLog.h"
#include "records/PlayerInfo.h"
#include "ui/kit/BidItemX.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/StopItemX.h"
#include "ui/kit/UIDefs.h"
#include "ui/table/BoardStacking.h"
#include "ui/table/CardView.h"
#include "ui/table/CenterTextItem.h"
#include "ui/table/GameSideBarContainerViewController.h"
#include "ui/table/GameSideBarViewController.h"
#include "ui/table/GameTableLink.h"
#include "ui/table/HandDisplay.h"
#include "ui/table/QVXContractSetViewController.h"
#include "ui/table/TableCenterView.h"

#include <QGraphicsDropShadowEffect>
#include <QGraphicsSimpleTextItem>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace qv {

namespace {

// Below the default z of 0, so the centre lies under the trick's cards, whose z starts at 6 in
// redrawTrickInProgress.
constexpr qreal kTableCenterZ = -1;

} // namespace

TableLayout::TableLayout(CardTable& table, TableState& state, QObject* parent)
    : QObject(parent)
    , m_table(table)
    , m_state(state) {}

// Makes the four displays without cards. fillHands and layoutHands index this array without a null
// check, so this has to run before them.
void TableLayout::createHands() {
    for (HandDisplay*& hand : m_table.views().hands)
        hand = new HandDisplay(m_table.views().board->boardScene(), m_table.cardDelegate(), m_table.link(),
                               m_table.widget());
}

// Deals the cards into the displays position by position: the seat shown there is looked up first,
// then whether its cards show their backs. It does not lay the cards out; layoutHands does that
// from the type it chooses.
void TableLayout::fillHands() {
    // The face-up rule works on screen positions, so the user's seat and the partner's are both
    // translated with the same playerID and invertDead as the lookup in the loop.
    const qint64 own =
        m_state.table->positionForPlayer(m_state.playerOnTable, m_state.playerID, m_state.invertDead);
    const qint64 partnerSeat = Table::partnerForPlayer(m_state.playerOnTable);
    const qint64 partner =
        m_state.table->positionForPlayer(partnerSeat, m_state.playerID, m_state.invertDead);
    // A declarant of -1 means there is none yet, and must not be taken for the partner.
    const bool partnerDeclares = m_state.deal->declarant() != -1 && m_state.deal->declarant() == partnerSeat;
    // The order in which hands are created differs by phase: position 2 comes first during the
    // auction and last during play.
    static constexpr std::array<qint64, 4> kBidsOrder{2, 1, 3, 0};
    static constexpr std::array<qint64, 4> kPlayOrder{1, 3, 0, 2};
    for (qint64 position : m_state.isBidsPhase ? kBidsOrder : kPlayOrder) {
        const qint64 seat = m_state.table->playerAtPosition(position, m_state.playerID, m_state.invertDead);
        const bool back = GameTableRules::showBack(position, m_state.isBidsPhase, m_state.isViewer, own,
                                                   partner, partnerDeclares);
        m_table.views().hands[size_t(position)]->createCardsForPlayer(
            seat, position, m_state.table, m_state.deal, m_state.playerID, m_state.invertDead, back);
    }
}

// Gives each hand its display type for the current phase and records it as the hand's original
// type. Position 2 follows the player's in-line setting, except for a viewer during play, who gets
// type 6 there as at the other positions.
void TableLayout::layoutHands(bool animated) {
    const double scale = m_table.scaleFactor();
    const QRectF rect = m_table.tableRect();
    if (m_state.isBidsPhase) {
        m_table.views().hands[2]->updateWithType(southDisplayType(), true, true, {}, 0, nullptr, animated,
                                                 scale, rect);
        m_table.views().hands[2]->setOriginalDisplayType(southDisplayType());
        // The other three hands are set without animation even when the caller asks for one; in
        // the auction it applies to position 2 alone.
        for (int position : {0, 1, 3}) {
            m_table.views().hands[size_t(position)]->updateWithType(6, false, true, {}, 0, nullptr, false,
                                                                    scale, rect);
            m_table.views().hands[size_t(position)]->setOriginalDisplayType(6);
        }
        return;
    }
    for (int position = 0; position < 4; ++position) {
        const qint64 type = position == 2 && !m_state.isViewer ? southDisplayType() : 6;
        m_table.views().hands[size_t(position)]->updateWithType(type, false, false, {}, 0, nullptr, animated,
                                                                scale, rect);
        m_table.views().hands[size_t(position)]->setOriginalDisplayType(type);
    }
    // Dummy is laid open only once a card has been played. This comes after the loop because it
    // replaces the type the loop has just given that hand.
    if (!m_state.deal->playedCards().isEmpty()) {
        const qint64 dummy = m_state.table->positionForPlayer(m_state.deal->deadPlayer(), m_state.playerID,
                                                              m_state.invertDead);
        // The position serves as an array index, so a dead player that has no place on the table
        // is skipped.
        if (dummy >= 0 && dummy < 4) {
            HandDisplay* hand = m_table.views().hands[size_t(dummy)];
            hand->showAllCardsFront();
            hand->updateWithType(0, true, false, {}, 0, nullptr, animated, scale, rect);
            hand->setOriginalDisplayType(0);
        }
    }
}

// Rebuilds the views of the unfinished trick from the deal's list of played cards. The views are
// appended to the table's list without clearing it, so it is for a table whose trick is not drawn
// yet.
void TableLayout::redrawTrickInProgress() {
    const QList<CardPtr>& played = m_state.deal->playedCards();
    const qint64 count = GameTableRules::cardsOfTrickInProgress(played.size());
    const double scale = m_table.playedCardScale();
    const QSizeF size(std::round(CardView::cardSize().width() * scale),
                      std::round(CardView::cardSize().height() * scale));
    const quint64 back = m_table.services().settings().cardBackIndex();
    const qreal height = m_table.views().board->boardScene()->sceneRect().height();
    // The trick in progress is the tail of the list: with 14 cards played and a count of 2, the
    // loop visits indexes 12 and 13. A count of 0 draws nothing.
    for (qsizetype i = played.size() - count; i < played.size(); ++i) {
        const Card& source = *played.at(i);
        // The view gets a Card of its own, so what happens to it on the felt does not change the
        // card in the deal's list.
        auto card = std::make_shared<Card>(source.value(), source.color(), source.player());
        const TableGeometry::Placement place = m_table.placement().playedCard(source.player());
        const QPointF centre = TableSpace::toScene(place.center, height);
        auto* view = new CardView(QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size), card,
                                  back, true);
        view->setDelegate(m_table.cardDelegate());
        view->showFront();
        m_table.views().playedCards.append(view);
        // The tag is taken after the append, so the first card gets 6, the second 7 and so on. It
        // is also the z value, which lays a later card over an earlier one.
        view->setTag(int(m_table.views().playedCards.size() + 5));
        view->setZValue(view->tag());
        view->setAngle(place.angle);
        m_table.views().board->boardScene()->addItem(view);
    }
}

qint64 TableLayout::southDisplayType() const {
    return GameTableRules::southDisplayType(m_state.displaySouthInLine);
}

// The deal number comes after the frames because placeDealNum measures the centre, whose frame
// updateFrames has just set.
void TableLayout::windowDidResize() {
    updateSideBarFrame();
    updateFrames();
    updateDealNum();
    m_table.widget()->update();
}

// A notification without a value, or one that comes before the board exists, changes nothing.
void TableLayout::contrastChanged(const Notification& notification) {
    const QVariant value = notification.userInfo.value(QStringLiteral("value"));
    if (!value.isValid() || !m_table.views().board)
        return;
    m_table.views().board->setBrightness(value.toDouble());
}

// Works out the new orientation and south layout and acts only when one of them differs from the
// state, so other settings do not cause the hands to be rebuilt.
void TableLayout::settingsChanged() {
    if (!m_table.built())
        return;
    const PlayerSettings settings = m_table.services().settings();
    const bool invertNS = settings.invertNS();
    const bool inLine = settings.displaySouthInLine();
    const bool invert =
        GameTableRules::invertDead(false, false, m_state.isBidsPhase, m_state.isMultiplayer, invertNS,
                                   m_state.deal->declarant(), m_state.playerOnTable);
    if (invert == m_state.invertDead && inLine == m_state.displaySouthInLine)
        return;
    // Read before a pending card is taken back, so the focus later returns to the seat that was to
    // play when the setting changed.
    const qint64 asked = m_state.deal->currentPlayer();
    if (!m_table.cardToBeConfirmed()) {
        applySettingsChange(invert, inLine, asked);
        return;
    }
    // Rebuilding the hands has to wait until the card awaiting confirmation is back. The table may
    // close or go away meanwhile, hence the checks inside.
    m_table.cancelPendingCard([self = QPointer<TableLayout>(this), invert, inLine, asked] {
        if (self && !self->m_state.closed && self->m_table.built())
            self->applySettingsChange(invert, inLine, asked);
    });
}

// Takes over the new orientation and south layout. In the auction only the hand at position 2 is
// laid out again; in play the centre's labels move and all four hands are recreated, since another
// seat may now sit at a position.
void TableLayout::applySettingsChange(bool invert, bool inLine, qint64 asked) {
    m_table.unselectHand();
    // Stored before anything is laid out: southDisplayType, recreateHand and the seat lookups
    // below read these two fields.
    m_state.invertDead = invert;
    m_state.displaySouthInLine = inLine;
    const double scale = m_table.scaleFactor();
    const QRectF rect = m_table.tableRect();
    if (m_state.isBidsPhase) {
        const qint64 type = m_state.isViewer ? 6 : southDisplayType();
        m_table.views().hands[2]->updateWithType(type, false, true, {}, 0, nullptr,
                                                 m_table.animationsEnabled(), scale, rect);
        m_table.views().hands[2]->setOriginalDisplayType(type);
        return;
    }
    if (m_table.views().center) {
        // The focus goes back to the seat that was to play, once the labels have moved.
        m_table.views().center->setInvertDead(m_state.invertDead);
        // The callback may run after an animation, when the centre could have been replaced, so it
        // holds a guarded pointer and values computed now.
        QPointer<TableCenterView> centre(m_table.views().center);
        const qint32 position = m_table.positionOfPlayer(asked);
        const bool canPlay =
            m_state.deal->userCanPlay(m_state.table, asked, m_state.playerID, m_state.isMultiplayer);
        m_table.views().center->updateLabelsToFrame(m_table.toBoard(rect), m_table.animationsEnabled(),
                                                    [centre, position, canPlay] {
                                                        if (centre)
                                                            centre->focusPlayer(position, canPlay, false);
                                                    });
    }
    const qint64 played = m_state.deal->playedCardNumber();
    // Until the first card is played dummy is -1, which matches no position, so no hand is laid
    // open.
    const qint32 dummy = played > 0 ? m_table.positionOfPlayer(m_state.deal->deadPlayer()) : -1;
    const qint64 partnerSeat = Table::partnerForPlayer(m_state.playerOnTable);
    const bool partnerDeclares = m_state.deal->declarant() != -1 && m_state.deal->declarant() == partnerSeat;
    for (qint64 position : {1, 3, 0, 2}) {
        const qint64 seat = m_state.table->playerAtPosition(position, m_state.playerID, m_state.invertDead);
        const bool back = GameTableRules::showBackForPlayerPosition(
            position, false, false, m_table.positionOfPlayer(m_state.playerOnTable),
            m_table.positionOfPlayer(partnerSeat), partnerDeclares, dummy, played);
        HandDisplay* hand = recreateHand(seat, position, back);
        qint64 type = 6;
        // Dummy is tested first: when it sits at position 2 it gets type 0, not the south layout.
        if (position == dummy)
            type = 0;
        else if (position == 2 && !m_state.isViewer)
            type = southDisplayType();
        hand->updateWithType(type, false, false, {}, 0, nullptr, m_table.animationsEnabled(), scale, rect);
        hand->setOriginalDisplayType(type);
    }
    // The hands were recreated in the order 1, 3, 0, 2, which is not their stacking order, so the
    // scene is sorted by tag again.
    BoardStacking::sortByTag(m_table.views().board->boardScene());
    // The trick in progress follows the new orientation.
    updateFrames();
}

// Dresses the side bar once. The shadow effect doubles as the sign that this was done, so a second
// call returns at once.
void TableLayout::createSideBar() {
    if (m_table.views().right->graphicsEffect())
        return;
    // A plain widget paints its palette's window colour only with this on; the white set below
    // depends on it.
    m_table.views().right->setAutoFillBackground(true);
    QPalette palette = m_table.views().right->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_table.views().right->setPalette(palette);
    auto* shadow = new QGraphicsDropShadowEffect(m_table.views().right);
    shadow->setColor(Qt::black);
    shadow->setBlurRadius(10);
    shadow->setOffset(0, 0);
    m_table.views().right->setGraphicsEffect(shadow);
}

// Can be called again to start with fresh content: the old container is deleted, while the layout
// is made the first time and then reused. The new container's claim button is handed to the table,
// as the old one went with its container.
void TableLayout::createSideBarContent() {
    delete m_table.views().sideTabBar;
    auto* container = new GameSideBarContainerViewController(m_table.views().right);
    container->setObjectName(QStringLiteral("content"));
    container->setParentController(m_table.link());
    container->setup();
    if (!m_table.views().right->layout()) {
        auto* layout = new QVBoxLayout(m_table.views().right);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    m_table.views().right->layout()->addWidget(container);
    m_table.views().sideTabBar = container;
    if (GameSideBarViewController* game = m_table.sideBar()) {
        const PlayerInfoPtr player = m_table.services().player();
        // Without a signed-in player the side bar gets -1.
        game->setSignedInPlayerID(player ? player->playerID() : -1);
        m_table.setClaimButton(game->getClaimButton());
    }
}

// The width is derived from the whole table widget, not from the side bar's present size, so
// repeated calls give the same result.
void TableLayout::updateSideBarFrame() {
    if (m_table.views().right)
        m_table.views().right->setFixedWidth(int(TableGeometry::sideBarWidth(m_table.widget()->width())));
}

// Replaces the table centre and what hangs on it. The new centre must be in place before the three
// calls at the end, since updateFrames and updateDealNum return early without one.
void TableLayout::addTableCenter() {
    delete m_table.views().center;
    // The deal number is a child item of the centre and was deleted with it. Clearing the pointer
    // makes updateDealNum build a new line.
    m_table.views().dealNum = nullptr;
    m_table.views().center = new TableCenterView(
        m_table.toBoard(m_table.tableRect()), m_state.table, m_state.playerID, m_state.invertDead,
        m_state.isViewer ? m_table.link()->viewerDeal() : m_state.deal, m_state.isMultiplayer,
        m_state.isViewer);
    // The seat to play is marked for whoever plays; a viewer follows the play without it.
    m_table.views().center->setDisplayTrait(!m_state.isViewer);
    m_table.views().center->setZValue(kTableCenterZ);
    // The tag repeats the z value of -1, so sorting the scene by tag agrees with the place given
    // above.
    BoardStacking::setTag(m_table.views().center, -1);
    connect(m_table.views().center, &TableCenterView::tableCenterTouched, this,
            [this] { m_table.tableCenterTouched(); });
    m_table.views().board->boardScene()->addItem(m_table.views().center);
    m_table.views().center->setLabels(false);
    updateFrames();
    updateDealNum();
    m_table.createBiddingBox();
}

// Builds the vulnerability text and puts the deal's rank before it in a tournament of two deals or
// more. With index 3 of 12 and vulnerability 'N' the English line reads "Deal 3/12 -
// Vulnerability: N/S"; a letter outside the four cases gives a dash.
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
    // A deal without an ID is looked up with an empty string.
    const qint32 index = m_state.tournament->indexOfDeal(m_state.deal->dealID().value_or(QString()));
    return Localization::format(QStringLiteral("%@ %i/%li - %@"),
                                {L(QStringLiteral("Deal")), index, m_state.tournament->dealCount(), text});
}

// Shows the line during the auction and hides it in play. The text is set when the item is made
// and not refreshed here; a new text comes with the new centre from addTableCenter.
void TableLayout::updateDealNum() {
    if (!m_table.views().center || !m_state.deal)
        return;
    if (!m_state.isBidsPhase) {
        if (m_table.views().dealNum)
            m_table.views().dealNum->setVisible(false);
        return;
    }
    if (!m_table.views().dealNum) {
        m_table.views().dealNum = new QGraphicsSimpleTextItem(dealNumText(), m_table.views().center);
        m_table.views().dealNum->setBrush(QVColors::orange());
        m_table.views().dealNum->setFont(UIDefs::fontOfSize(14));
    }
    placeDealNum();
}

// Centres the text in its frame. The centre and the line must both exist, which updateDealNum
// makes sure of.
void TableLayout::placeDealNum() {
    // The line's frame is (25, 31, width - 50, 22) from the centre's lower left corner.
    const QRectF centre = m_table.views().center->boundingRect();
    // Scene y grows downwards, so the height from the bottom is subtracted. A centre of 400 by 300
    // at the origin gives a frame at (25, 247), 350 wide, with its middle at (200, 258); a text of
    // 120 by 16 then goes to (140, 250).
    const QRectF frame(centre.left() + 25, centre.bottom() - 31 - 22, centre.width() - 50, 22);
    const QRectF text = m_table.views().dealNum->boundingRect();
    m_table.views().dealNum->setPos(std::round(frame.center().x() - text.width() / 2),
                                    std::round(frame.center().y() - text.height() / 2));
}

// Brings the centre, hands, bids and trick cards to the current table rectangle and scale. It can
// be called at any time: without a centre or board it does nothing, and hands not yet made are
// skipped.
void TableLayout::updateFrames() {
    if (!m_table.views().center || !m_table.views().board)
        return;
    const QRectF rect = m_table.tableRect();
    const double scale = m_table.scaleFactor();
    TableCenterView* center = m_table.views().center;
    const QRectF frame = m_table.toBoard(rect);
    if (center->frame() != frame) {
        // The seats' names, the counters and the marker stand on the centre's edges: they go
        // with it, the marker staying on the seat it showed.
        const qint64 focused = center->higlightedPosition();
        const bool canPlay = center->userCanPlay();
        center->updateLabelsToFrame(frame, false);
        if (focused != -1)
            center->focusPlayer(focused, canPlay, false);
    } else {
        center->setFrame(frame);
    }
    for (HandDisplay* hand : m_table.views().hands) {
        if (hand)
            hand->updateFrames(m_state.isBidsPhase, {}, scale, rect);
    }
    m_table.updateBids();
    m_table.updatePlayedBidsPositions();
    if (!m_state.isBidsPhase) {
        const qreal height = m_table.views().board->boardScene()->sceneRect().height();
        const QSizeF size = CardView::cardSize() * m_table.playedCardScale();
        for (CardView* view : std::as_const(m_table.views().playedCards)) {
            const TableGeometry::Placement place = m_table.placement().playedCard(view->card()->player());
            const QPointF centre = TableSpace::toScene(place.center, height);
            if (view->isAnimating())
                continue; // a card on its way takes its place when it lands
            // The frame describes the upright card, so the angle is taken off before the frame is
            // set and put back after.
            view->setAngle(0);
            view->setFrame(
                QRectF(centre - QPointF(std::round(size.width() / 2), std::round(size.height() / 2)),
                       QSizeF(std::round(size.width()), std::ceil(size.height()))));
            view->setAngle(place.angle);
        }
    }
}

// Turns the table from the auction to play: auction views go, hands are recreated for the
// declarer's orientation and the centre's labels move. It does not clear isBidsPhase itself, yet
// updateDealNum, the orientation rule and updateFrames read it, so the flag must be off
// beforehand.
void TableLayout::startCards() {
    m_state.contractDisplayed = false;
    if (m_table.views().contractPanel) {
        // deleteLater leaves the panel alive until the event loop runs, so its link to the game is
        // cut first.
        m_table.views().contractPanel->setGameViewController(nullptr);
        m_table.views().contractPanel->deleteLater();
    }
    m_table.removeAuctionViews();
    m_table.deleteBiddingBox();
    updateDealNum();
    const PlayerInfoPtr player = m_table.services().player();
    const qint64 signedIn = player ? player->playerID() : -1;
    const bool invertNS = m_table.services().settings().invertNS();
    // Settled before the frames and hands below, which place seats by it.
    m_state.invertDead = GameTableRules::invertDead(m_state.isViewer, signedIn != m_state.playerID,
                                                    m_state.isBidsPhase, m_state.isMultiplayer, invertNS,
                                                    m_state.deal->declarant(), m_state.playerOnTable);
    // Clicks and events stay off while hands are replaced and labels travel; the callback below
    // turns them on again.
    m_table.setTouchEnabled(false);
    m_table.setProcessEvent(false);
    updateFrames();

    for (qint64 position : {1, 3, 0}) {
        const qint64 seat = m_state.table->playerAtPosition(position, m_state.playerID, m_state.invertDead);
        recreateHand(seat, position, showBackForPlayerPosition(position));
    }
    // Position 2 keeps the cards it had in the auction unless the orientation is inverted; then
    // its seat is looked up again and its cards are shown face up.
    if (m_state.invertDead) {
        const qint64 seat = m_state.table->playerAtPosition(2, m_state.playerID, m_state.invertDead);
        m_table.views().hands[2]->createCardsForPlayer(seat, 2, m_state.table, m_state.deal, m_state.playerID,
                                                       m_state.invertDead, false);
    }
    const double scale = m_table.scaleFactor();
    const QRectF rect = m_table.tableRect();
    for (qint64 position = 0; position < 4; ++position) {
        const qint64 type = position == 2 ? southDisplayType() : 6;
        m_table.views().hands[size_t(position)]->updateWithType(type, false, false, {}, 0, nullptr,
                                                                m_table.animationsEnabled(), scale, rect);
        m_table.views().hands[size_t(position)]->setOriginalDisplayType(type);
    }
    BoardStacking::sortByTag(m_table.views().board->boardScene());
    if (GameSideBarViewController* game = m_table.sideBar())
        game->update();
    // Clicks and events come back once the table centre's labels have moved.
    auto moved = [self = QPointer<TableLayout>(this)] {
        if (!self || self->m_state.closed)
            return;
        self->m_table.setTouchEnabled(true);
        self->m_table.setProcessEvent(true);
    };
    if (!m_table.views().center) {
        // Without a centre there is no animation to wait for, but the callback still runs from the
        // event loop, so touch and events come back after this method has returned.
        QTimer::singleShot(0, this, moved);
        return;
    }
    m_table.views().center->unfocusAllPlayer(true);
    m_table.views().center->removeBids();
    m_table.views().center->updateWonLostTrickLabels(true);
    // The orientation is set before the labels move, so they travel to the places of the new
    // seats.
    m_table.views().center->setInvertDead(m_state.invertDead);
    m_table.views().center->updateLabelsToFrame(m_table.toBoard(m_table.tableRect()),
                                                m_table.animationsEnabled(), moved);
}

// Gives the existing display at a position the cards of a seat, then turns them all to one side.
// The caller still has to lay the hand out with updateWithType and must have set invertDead first.
HandDisplay* TableLayout::recreateHand(qint64 seat, qint64 position, bool back) {
    HandDisplay* hand = m_table.views().hands[size_t(position)];
    hand->createCardsForPlayer(seat, position, m_state.table, m_state.deal, m_state.playerID,
                               m_state.invertDead, back);
    if (back)
        hand->showAllCardsBack();
    else
        hand->showAllCardsFront();
    return hand;
}

// Collects what the face-down rule needs, with seats turned into screen positions. The answer can
// change as play goes on, since dummy's position and the number of cards played enter into it.
bool TableLayout::showBackForPlayerPosition(qint64 position) const {
    const qint64 partnerSeat = Table::partnerForPlayer(m_state.playerOnTable);
    const bool partnerDeclares = m_state.deal->declarant() != -1 && m_state.deal->declarant() == partnerSeat;
    return GameTableRules::showBackForPlayerPosition(
        position, false, m_state.isViewer, m_table.positionOfPlayer(m_state.playerOnTable),
        m_table.positionOfPlayer(partnerSeat), partnerDeclares,
        m_table.positionOfPlayer(m_state.deal->deadPlayer()), m_state.deal->playedCardNumber());
}

} // namespace qv
