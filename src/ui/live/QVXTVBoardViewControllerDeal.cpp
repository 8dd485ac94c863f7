/*
 * Builds the four hands, places them around a square centre and draws a deal on them: cards,
 * vulnerability, auction, player to act and the cards of the trick. Hands, markers and highlight
 * share one seat index: 0 north, 1 east, 2 south, 3 west. A whole deal enters through showDeal, a
 * single card through playCard; scheduleTrickCollection arms a timer that the next card cancels,
 * and collectPlayedCards clears the trick. layoutBoard must run before played cards are drawn,
 * because they are placed from the centre view's geometry.
 */
#include "ui/live/QVXTVBoardViewController.h"

#include "live/LiveViewerCore.h"
#include "platform/UserDefaults.h"
#include "ui/kit/ConsoleLog.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/ViewUtils.h"
#include "ui/live/LiveTextField.h"
#include "ui/live/QVTVDealAuction.h"
#include "ui/live/QVXTVCardBigSymbol.h"
#include "ui/live/QVXTVCardSymbol.h"
#include "ui/live/QVXTVCoreViewController.h"
#include "ui/live/QVXTVHandCards.h"
#include "ui/live/QVXTVHandDiagram.h"
#include "ui/live/QVXTVVulnerabilityView.h"
#include "ui/shell/QVXBidSequenceViewController.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>

#include <cmath>

namespace qv {

namespace {

// Kept as a dynamic property on the card's own view, so the value disappears with the card and
// needs no separate bookkeeping.
const char* const kFadeDelay = "fadeDelay";

// The small played card: the symbol on a white card with rounded corners.
class PlayedCardSymbol : public QVXTVCardSymbol {
public:
    explicit PlayedCardSymbol(QWidget* parent)
        : QVXTVCardSymbol(parent) {}

protected:
    // The inner block ends this painter before the base class paints: Qt allows one active painter
    // on a widget at a time.
    void paintEvent(QPaintEvent* event) override {
        {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawRoundedRect(QRectF(rect()), 5, 5);
        }
        QVXTVCardSymbol::paintEvent(event);
    }
};

} // namespace

// ---- Deal display ----

void QVXTVBoardViewController::loadDisplaySettings() {
    // Changes the two fields only. Hands already on the board keep their class and setting until
    // buildHands replaces them.
    const UserDefaults& defaults = UserDefaults::standard();
    m_displayType = LiveBoardRules::displayType(defaults.objectForKey(qvtvDisplayTypeKey));
    m_displayPlayedCards =
        LiveBoardRules::displayPlayedCards(defaults.objectForKey(qvtvDisplayPlayedCardsKey));
}

// The auction view must leave the centre before the sweep below, or it would be deleted with the
// other children. The centre's layout survives, as it is no widget, and placeBidSequence goes on
// using it.
void QVXTVBoardViewController::clearHands() {
    qDeleteAll(m_hands);
    m_hands.clear();
    removeBidSequence();
    for (QWidget* child : m_centerView->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        delete child;
}

void QVXTVBoardViewController::buildHands() {
    clearHands();
    for (qint64 seat = 0; seat < 4; ++seat) {
        // The cast gives both branches of the conditional one type; the two hand classes share
        // only their base.
        QVXTVHandBase* hand = m_displayType == QVXTVLiveDisplayType::cards
                                  ? static_cast<QVXTVHandBase*>(new QVXTVHandCards(m_boardView))
                                  : new QVXTVHandDiagram(m_boardView);
        hand->setPlayerPosition(seat);
        hand->setDisplayPlayedCards(m_displayPlayedCards);
        hand->buildViews();
        m_hands << hand;
    }
    // A child widget created after its parent was shown stays hidden until it is shown itself.
    for (QVXTVHandBase* hand : std::as_const(m_hands)) {
        hand->setCenterView(m_centerView);
        hand->show();
    }
    layoutBoard();
}

// Places everything on the board from its current size: the centre first, then the hands around
// it, then the labels and buttons that must avoid the hands. It creates nothing, so it can be
// repeated after any change of size or content.
void QVXTVBoardViewController::layoutBoard() {
    if (!m_boardView || !m_msgBg)
        return;
    const QSizeF board = m_boardView->size();
    m_centerViewSize = LiveBoardRules::centerSide(board, m_displayType);
    const int side = int(std::lround(m_centerViewSize));
    const QRect centre(int(std::lround((board.width() - side) / 2)),
                       int(std::lround((board.height() - side) / 2)), side, side);
    m_centerView->setGeometry(centre);

    // The markers frame the centre, just outside it.
    const int band = std::clamp(side / 24, 4, 7);
    // One pixel stays free between the centre and its markers. With a centre of 120 pixels from x
    // = 100 to 219, the band is 120 / 24 = 5 and the frame runs from 94 to 225: the left marker
    // covers 94 to 98, the right one 221 to 225. The + 1 below is there because QRect's right()
    // and bottom() name the last pixel inside.
    const QRect frame = centre.adjusted(-band - 1, -band - 1, band + 1, band + 1);
    m_vul[0]->setGeometry(frame.left(), frame.top(), frame.width(), band);
    m_vul[1]->setGeometry(frame.right() - band + 1, frame.top(), band, frame.height());
    m_vul[2]->setGeometry(frame.left(), frame.bottom() - band + 1, frame.width(), band);
    m_vul[3]->setGeometry(frame.left(), frame.top(), band, frame.height());

    for (qsizetype i = 0; i < m_hands.size(); ++i) {
        QVXTVHandBase* hand = m_hands[i];
        hand->refreshSizes();
        const QRectF at =
            LiveBoardRules::handFrame(i, m_displayType, board, QRectF(centre), QSizeF(hand->sizeHint()));
        // Rounded outwards, so that a fractional frame loses no pixel (10.4 to 50.2 becomes 10 to
        // 51), then cut to the board.
        hand->setGeometry(at.toAlignedRect().intersected(m_boardView->rect()));
    }
    for (QVXTVCardSymbolBase* view : std::as_const(m_playedCards))
        if (view->card())
            view->setGeometry(
                LiveBoardRules::playedCardFrame(view->card()->player(), m_displayType, board, QRectF(centre))
                    .toRect());

    m_dealView->adjustSize();
    m_dealView->move(10, 10);
    const QSize tricks = m_tricksLabel->sizeHint();
    m_tricksLabel->setGeometry(int(board.width()) - tricks.width() - 12, 10, tricks.width(), tricks.height());
    // After the hands: keepClearOfHands compares the buttons with the geometry the hands have just
    // been given.
    placeNavigation();
    m_btnDirect->move(int(board.width()) - m_btnDirect->width() - 10,
                      int(board.height()) - m_btnDirect->height() - 10);
    keepClearOfHands(m_btnDirect);
    // Within the centre, over no hand's cards: the text wraps onto as many lines as it needs.
    constexpr int kMessageInset = 4;
    const int messageWidth = std::max(0, side - 2 * kMessageInset);
    // The width is fixed first, since the height of wrapped text depends on it.
    m_msgBg->setFixedWidth(messageWidth);
    QLayout* message = m_msgBg->layout();
    m_msgBg->setFixedHeight(message->hasHeightForWidth() ? message->totalHeightForWidth(messageWidth)
                                                         : message->totalSizeHint().height());
    m_msgBg->move(centre.x() + (centre.width() - m_msgBg->width()) / 2,
                  centre.y() + (centre.height() - m_msgBg->height()) / 2);
    // Hands built later than these views would be stacked above them, so they are raised again on
    // each layout, and a visible message goes above them all.
    for (QWidget* front :
         {m_dealView, static_cast<QWidget*>(m_tricksLabel), m_navigation, static_cast<QWidget*>(m_btnDirect)})
        front->raise();
    if (!m_msgBg->isHidden())
        m_msgBg->raise();
}

void QVXTVBoardViewController::placeNavigation() {
    // Sized from the buttons shown now: a size taken while they were hidden would let them grow
    // down past the board's bottom edge.
    m_navigation->adjustSize();
    m_navigation->move(10, m_boardView->height() - m_navigation->height() - 10);
    keepClearOfHands(m_navigation);
}

// Only the vertical position changes. With a hand whose top is at 500 and a button 31 high, the
// button moves to 500 - 31 - 6 = 463.
void QVXTVBoardViewController::keepClearOfHands(QWidget* button) {
    // A fan of cards along the bottom edge of a small board reaches the corners: the button stands
    // above it rather than over its cards.
    for (const QVXTVHandBase* hand : std::as_const(m_hands))
        if (hand->geometry().intersects(button->geometry()))
            button->move(button->x(), hand->geometry().top() - button->height() - 6);
}

void QVXTVBoardViewController::windowResized() {
    ConsoleLog::line(QStringLiteral("QVXTVBoardVC windowResized"));
    if (!isViewLoaded())
        return;
    // The trick is drawn anew rather than moved, so its cards start again from transparent; while
    // m_resizing is set they stay so, with no fade scheduled.
    layoutBoard();
    showPlayedCards(m_deal);
}

void QVXTVBoardViewController::setTable(const QVTVTablePtr& table) {
    if (!isViewLoaded())
        return;
    // The table is kept only when there are four hands to show it on; otherwise the names, teams
    // and scores below are blanked.
    if (table && m_hands.size() == 4) {
        m_table = table;
        const std::array<QVTVPlayerPtr, 4> players{table->playerNorth(), table->playerEast(),
                                                   table->playerSouth(), table->playerWest()};
        for (size_t i = 0; i < 4; ++i)
            m_hands[qsizetype(i)]->display(players[i]);
        showTeam(0, table->teamNS());
        showTeam(1, table->teamEW());
        layoutTopBar();
        layoutBoard();
        return;
    }
    // The typed null pointer selects the player overload of display, which is also overloaded for
    // a hand and for a visibility flag.
    if (m_hands.size() == 4)
        for (QVXTVHandBase* hand : std::as_const(m_hands))
            hand->display(QVTVPlayerPtr());
    for (int i = 0; i < 2; ++i) {
        clearTeam(i);
        m_scoreTeams[size_t(i)]->setText(QStringLiteral("?"));
    }
    layoutTopBar();
}

void QVXTVBoardViewController::showDeal(const QVTVDealPtr& deal) {
    if (!isViewLoaded())
        return;
    // Stored first, because updateContract and updateCurrentPlayer read m_deal and not the
    // argument.
    m_deal = deal;
    updateBidSequence(deal);
    updateContract();
    const LiveViewerCore* core = m_coreVc ? m_coreVc->core() : nullptr;
    // With a core its table decides, even a null one; m_table counts only when there is no core.
    const QVTVTablePtr table = core ? core->table() : m_table;
    const bool waiting = table && table->liveStatus() == QVTVStatus::waiting;
    // Without a deal each hand receives a null hand, so no cards of the former deal are left
    // behind.
    for (qsizetype i = 0; i < m_hands.size(); ++i)
        m_hands[i]->display(deal ? deal->hands()[size_t(i)] : HandPtr(), !waiting);
    setVulnerability(deal ? deal->vulnerability() : std::nullopt);
    // Played cards, drawn last, take their places from the centre that this call sets.
    layoutBoard();
    updateCurrentPlayer(deal ? deal->currentPlayer() : std::nullopt);
    updateTricks(deal);
    showPlayedCards(deal);
}

// All four markers are coloured on each call, so none keeps the colour of the previous deal.
void QVXTVBoardViewController::setVulnerability(const std::optional<QString>& letter) {
    const std::array<bool, 4> vulnerable = LiveBoardRules::vulnerableSeats(letter);
    for (size_t i = 0; i < 4; ++i) {
        m_vul[i]->setColor(vulnerable[i] ? QVColors::red() : QVColors::lightBackground());
        m_vul[i]->update();
    }
}

// Replaces all played cards with those of the current trick or, between tricks, of the last
// completed one. Before the first card both are empty and nothing is drawn. A deal with a claim
// step other than -1 shows none.
void QVXTVBoardViewController::showPlayedCards(const QVTVDealPtr& deal) {
    qDeleteAll(m_playedCards);
    m_playedCards.clear();
    if (!deal || deal->claimStep() != -1)
        return;
    const QList<CardPtr>& trick = !deal->currentTrick().isEmpty() ? deal->currentTrick()
                                  : !deal->tricks().isEmpty()     ? deal->tricks().last()
                                                                  : deal->currentTrick();
    // Counts the cards drawn, not the positions, so a skipped null card leaves no pause. The third
    // card drawn starts at 2 * 250 = 500 ms and is whole at about 650 ms.
    int k = 0;
    for (qsizetype i = 0; i < trick.size(); ++i) {
        QVXTVCardSymbolBase* view = makePlayedCardView(trick[i], m_displayType, i == 0);
        if (!view)
            continue;
        setAlpha(view, 0.0);
        if (m_resizing)
            view->setProperty(kFadeDelay, -1);
        else
            fadeIn(view, k * kStaggerMs);
        ++k;
    }
}

// The new view is added to m_playedCards, whose clearing deletes it: callers must not delete it
// themselves. It is returned fully opaque, and both callers make it transparent before it fades
// in.
QVXTVCardSymbolBase* QVXTVBoardViewController::makePlayedCardView(const CardPtr& card,
                                                                  QVXTVLiveDisplayType type, bool isFirst) {
    if (!card || !m_boardView)
        return nullptr;
    QVXTVCardSymbolBase* view = nullptr;
    if (type == QVXTVLiveDisplayType::diagram) {
        view = new PlayedCardSymbol(m_boardView);
        view->setHighlighted(isFirst);
    } else {
        view = new QVXTVCardBigSymbol(m_boardView);
    }
    m_playedCards << view;
    view->showCard(card);
    view->setGeometry(LiveBoardRules::playedCardFrame(card->player(), type, m_boardView->size(),
                                                      QRectF(m_centerView->geometry()))
                          .toRect());
    view->show();
    view->raise();
    if (!m_msgBg->isHidden())
        m_msgBg->raise();
    return view;
}

// Needs the opacity effect already on the card, which setAlpha(view, 0.0) provides beforehand;
// without one the timer does nothing. The generation is captured now and compared when the timer
// fires, so a stopFades in between cancels the fade.
void QVXTVBoardViewController::fadeIn(QVXTVCardSymbolBase* view, int delayMs) {
    view->setProperty(kFadeDelay, delayMs);
    const QPointer<QVXTVBoardViewController> self(this);
    const quint64 generation = m_fadeGeneration;
    // The card is the timer's context: a card gone before its turn never fades in.
    QTimer::singleShot(delayMs, view, [self, view, generation] {
        if (!self || self->m_fadeGeneration != generation)
            return;
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view->graphicsEffect());
        if (!effect)
            return;
        // Parented to the card so that stopFades can find it among the card's children. With no
        // start value it runs from the opacity the card has at that moment.
        auto* fade = new QPropertyAnimation(effect, "opacity", view);
        fade->setDuration(kFadeMs);
        fade->setEndValue(1.0);
        fade->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

void QVXTVBoardViewController::stopFades() {
    // The new generation cancels the fades still waiting for their timer; the loop stops those
    // already running, which leaves their cards at the opacity reached.
    ++m_fadeGeneration;
    for (QVXTVCardSymbolBase* view : std::as_const(m_playedCards))
        for (QPropertyAnimation* fade : view->findChildren<QPropertyAnimation*>())
            fade->stop();
}

int QVXTVBoardViewController::fadeDelay(const QVXTVCardSymbolBase* view) const {
    const QVariant delay = view ? view->property(kFadeDelay) : QVariant();
    return delay.isValid() ? delay.toInt() : -1;
}

double QVXTVBoardViewController::opacity(const QVXTVCardSymbolBase* view) const {
    const auto* effect = view ? qobject_cast<const QGraphicsOpacityEffect*>(view->graphicsEffect()) : nullptr;
    return effect ? effect->opacity() : 1.0;
}

// The deal must already contain the card: a current trick of one card is how an opening lead is
// recognised.
void QVXTVBoardViewController::playCard(const CardPtr& card) {
    if (!card || !isViewLoaded())
        return;
    // Otherwise a collection planned for the former trick could sweep away the new card.
    stopCollectTimer();
    if (m_deal) {
        if (!m_deal->playedCards().isEmpty() && m_deal->contract()) {
            updateContract();
            updateBidSequence(m_deal);
            updateTricks(m_deal);
        }
        // The card opens a trick: the last one leaves at once.
        if (m_deal->currentTrick().size() == 1)
            collectPlayedCards();
    }
    // After collectPlayedCards, which sets the highlight too and would override this one.
    updateCurrentPlayer(card->player());
    // Read before makePlayedCardView adds to the list, which would make it false for the lead.
    const bool first = m_playedCards.isEmpty();
    QVXTVCardSymbolBase* view = makePlayedCardView(card, m_displayType, first);
    if (!view)
        return;
    setAlpha(view, 0.0);
    fadeIn(view, 0);
}

void QVXTVBoardViewController::scheduleTrickCollection(double seconds) {
    stopCollectTimer();
    if (m_deal)
        updateCurrentPlayer(m_deal->currentPlayer());
    // Rounded to whole milliseconds: 5.0 seconds gives 5000.
    m_collectTimer.start(int(std::lround(seconds * 1000)));
}

// Stops the timer as well, so that a direct call leaves no later collection to hit the next trick.
void QVXTVBoardViewController::collectPlayedCards() {
    stopCollectTimer();
    qDeleteAll(m_playedCards);
    m_playedCards.clear();
    if (m_deal)
        updateCurrentPlayer(m_deal->currentPlayer());
}

void QVXTVBoardViewController::stopCollectTimer() {
    m_collectTimer.stop();
}

void QVXTVBoardViewController::updateCurrentPlayer(std::optional<qint64> seat) {
    // The rule has the last word on the seat. If it yields none, the loop turns off the highlight
    // of every hand.
    seat = LiveBoardRules::seatToPlay(m_deal.get(), seat);
    for (qsizetype i = 0; i < m_hands.size(); ++i)
        m_hands[i]->highlight(seat && *seat == i);
}

void QVXTVBoardViewController::setCardsVisible(bool visible) {
    for (QVXTVHandBase* hand : std::as_const(m_hands))
        hand->display(visible);
}

void QVXTVBoardViewController::placeBidSequence() {
    if (!m_bidSequenceVc)
        return;
    // Adopted once only; later calls find the centre as parent and add no second layout item.
    // Changing the parent hides a widget, hence the show below.
    if (m_bidSequenceVc->parentWidget() != m_centerView) {
        m_bidSequenceVc->setParent(m_centerView);
        m_centerView->layout()->addWidget(m_bidSequenceVc);
    }
    m_bidSequenceVc->show();
}

void QVXTVBoardViewController::removeBidSequence() {
    if (!m_bidSequenceVc || m_bidSequenceVc->parentWidget() != m_centerView)
        return;
    m_centerView->layout()->removeWidget(m_bidSequenceVc);
    // Parked on the board, hidden: the popover of this table's auction still reads it.
    m_bidSequenceVc->hide();
    m_bidSequenceVc->setParent(this);
}

// The auction stands in the centre until the first card is played. The view holds a wrapper around
// the deal, so the wrapped pointer is compared: the same deal is only refreshed, another one gets
// a new wrapper.
void QVXTVBoardViewController::updateBidSequence(const QVTVDealPtr& deal) {
    if (!m_bidSequenceVc)
        return;
    if (!deal || m_hands.size() != 4) {
        removeBidSequence();
        return;
    }
    if (deal->playedCards().isEmpty())
        placeBidSequence();
    else
        removeBidSequence();
    const auto* shown = dynamic_cast<const QVTVDealAuction*>(m_bidSequenceVc->qvtvDeal().get());
    if (shown && shown->qvtvDeal() == deal)
        m_bidSequenceVc->update(true);
    else
        m_bidSequenceVc->setQvtvDeal(std::make_shared<QVTVDealAuction>(deal));
}

// New hands start empty, so the order matters: settings choose their class, buildHands creates
// them, then setTable gives them their players and showDeal their cards.
void QVXTVBoardViewController::reloadDisplay() {
    loadDisplaySettings();
    windowResized();
    buildHands();
    layoutBoard();
    setTable(m_table);
    showDeal(m_deal);
}

} // namespace qv
