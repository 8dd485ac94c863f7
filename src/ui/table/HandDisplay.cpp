/*
 * Keeps one player's cards as CardViews in a graphics scene and lays them out for the game table,
 * a lesson or a comment. createCardsForPlayer() fills m_cards with hidden views. Each update
 * function then describes the hand through layoutInput(), has HandLayout compute the targets and
 * passes them to the animator by way of apply(). Targets match views by index, so the order of
 * m_cards is shared by all these steps. Cards may leave or join the hand between layouts through
 * removeCard() and addCardView().
 */
#include "ui/table/HandDisplay.h"

#include "game/TableSpace.h"
#include "model/Hand.h"
#include "ui/kit/PlayerSettingsSource.h"
#include "ui/table/BoardStacking.h"
#include "ui/table/CardView.h"
#include "ui/table/GameTableLink.h"
#include "ui/table/HandAnimator.h"

#include <QBrush>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QPen>

#include <algorithm>

namespace qv {

namespace {

// Compares value and colour, not pointers, so a card object from elsewhere finds its view. A view
// without a card matches nothing.
bool sameCard(const CardView* view, const Card& card) {
    const CardPtr shown = view->card();
    return shown && shown->value() == card.value() && shown->color() == card.color();
}

void dropView(CardView* view) {
    if (QGraphicsScene* scene = view->scene())
        scene->removeItem(view);
    // Later: the click that led here may still be on its way through the view.
    view->deleteLater();
}

} // namespace

HandDisplay::HandDisplay(QGraphicsScene* parentView, CardViewDelegate* cardDelegate,
                         GameTableLink* gameViewController, QObject* parent)
    : QObject(parent)
    , m_cardSize(CardView::cardSize())
    , m_parentView(parentView)
    , m_delegate(cardDelegate)
    , m_gameTable(gameViewController)
    , m_animator(new HandAnimator(this)) {
    m_cards.reserve(13);
    m_focusView = new QGraphicsRectItem();
    m_focusView->setPen(Qt::NoPen);
    m_focusView->setBrush(Qt::NoBrush);
    // Accepting no buttons lets clicks reach the items beneath the rectangle.
    m_focusView->setAcceptedMouseButtons(Qt::NoButton);
    if (parentView) {
        parentView->addItem(m_focusView);
        // The scene deletes its items; the hand must not reach them afterwards.
        connect(parentView, &QObject::destroyed, this, [this] {
            m_cards.clear();
            m_focusView = nullptr;
        });
    } else {
        // Without a scene nobody else would delete the rectangle. With one, the scene owns it, and
        // deleting it in the destructor as well would free it twice.
        m_ownsFocusView = true;
    }
}

HandDisplay::~HandDisplay() {
    if (m_ownsFocusView)
        delete m_focusView;
}

QGraphicsRectItem* HandDisplay::focusView() const {
    return m_focusView;
}

QString HandDisplay::description() const {
    QString text;
    for (const CardView* view : m_cards)
        if (const CardPtr card = view->card())
            text += Card::stringForCardWithValue(card->value(), card->color()) + QLatin1Char(' ');
    return text;
}

void HandDisplay::createCardsForPlayer(qint64 player, qint64 position, const TablePtr& table,
                                       const DealPtr& deal, qint64 myPlayerId, bool invertDead,
                                       bool showBack) {
    // The old views go even when the new deal has no hand for the player, so the hand is then
    // empty.
    removeAllCards();
    m_player = player;
    m_deal = deal;
    m_playerPosition = position;
    // The seat whose suit counts layoutInput() reads from the deal. Without a table the position
    // itself serves as the seat.
    m_playerNumber = table ? table->playerAtPosition(position, myPlayerId, invertDead) : position;
    m_cardsVisible = !showBack;
    const HandPtr hand = deal ? deal->playerCards(player) : nullptr;
    if (!hand)
        return;
    const auto settings = PlayerSettingsSource::installed();
    const quint64 back = settings ? settings->cardBackIndex() : 0;
    int index = 0;
    for (const CardPtr& card : hand->cards()) {
        auto* view = new CardView(QRectF(QPointF(0, 0), m_cardSize), card, back, showBack);
        view->setTag(index++);
        view->setCard(card);
        view->setDelegate(m_delegate);
        if (m_parentView)
            m_parentView->addItem(view);
        // Hidden until a layout target asks for the card to be shown, so it is not seen at the
        // scene's origin first.
        view->setVisible(false);
        m_cards.append(view);
    }
}

// A running layout need not be told: the animator holds the views in QPointers, and complete()
// skips those already deleted.
void HandDisplay::removeAllCards() {
    for (CardView* view : std::as_const(m_cards))
        dropView(view);
    m_cards.clear();
}

// The view leaves the list but stays in the scene and is not deleted, so it can go on to the
// table. Releasing it first keeps the running layout from setting it back to its place in the hand
// when the group ends.
void HandDisplay::removeCard(const Card& card) {
    for (qsizetype i = m_cards.size() - 1; i >= 0; --i) {
        if (sameCard(m_cards.at(i), card)) {
            m_animator->release(m_cards.at(i));
            m_cards.removeAt(i);
            return;
        }
    }
}

// Takes a view back into the hand at its sorted place; the sort must precede the next layout,
// which pairs views and targets by index. The view is not added to the scene here.
void HandDisplay::addCardView(CardView* view) {
    if (!view)
        return;
    m_cards.append(view);
    std::stable_sort(m_cards.begin(), m_cards.end(), CardView::lessThan);
    BoardStacking::bringToFront(view);
    BoardStacking::sortByTag(view->scene());
}

CardView* HandDisplay::viewForCard(const Card& card) const {
    for (CardView* view : m_cards)
        if (sameCard(view, card))
            return view;
    return nullptr;
}

// Gives the first view of that colour in the order of m_cards, or null when the hand has none.
CardView* HandDisplay::lastCardForColor(qint64 color) const {
    for (CardView* view : m_cards)
        if (view->card() && view->card()->color() == color)
            return view;
    return nullptr;
}

// Counts the views now in the hand, whereas layoutInput() takes its suit counts from the deal.
qint64 HandDisplay::numberOfCardForColor(qint64 color) const {
    return std::count_if(m_cards.begin(), m_cards.end(), [color](const CardView* view) {
        return view->card() && view->card()->color() == color;
    });
}

// A hand of 5, 4, 3 and 1 cards gives 5; an empty hand gives 0.
qint64 HandDisplay::maxNumberOfCardsInColor() const {
    qint64 most = 0;
    for (qint64 color = 0; color < 4; ++color)
        most = std::max(most, numberOfCardForColor(color));
    return most;
}

void HandDisplay::showAllCardsFront() {
    for (CardView* view : std::as_const(m_cards))
        view->showFront();
    m_cardsVisible = true;
}

void HandDisplay::showAllCardsBack() {
    for (CardView* view : std::as_const(m_cards))
        view->showBack();
    m_cardsVisible = false;
}

bool HandDisplay::hasHighlightedCards() const {
    return std::any_of(m_cards.begin(), m_cards.end(),
                       [](const CardView* view) { return view->isHighlighted(); });
}

// Highlighted cards take precedence over the argument: with 2 of 13 highlighted, the other 11 turn
// dark whatever darken says. With none highlighted, all cards follow darken.
void HandDisplay::updateAllCardsHighlight(bool darken) {
    const bool some = hasHighlightedCards();
    for (CardView* view : std::as_const(m_cards)) {
        const bool dark = some ? !view->isHighlighted() : darken;
        view->tintWithColor(dark ? std::optional<QColor>(QColor(Qt::black)) : std::nullopt);
    }
}

QRectF HandDisplay::board() const {
    return m_parentView ? m_parentView->sceneRect() : QRectF();
}

// True only between the first bid and the first card played, for the declarer's position and the
// one after it. With the declarer at 3, these are positions 3 and 0, because of the modulo.
bool HandDisplay::fanKeepsNaturalOrder() const {
    if (!m_gameTable)
        return false;
    const DealPtr deal = m_gameTable->deal();
    const TablePtr table = m_gameTable->table();
    if (!deal || !table || m_gameTable->invertDead())
        return false;
    if (deal->playedBids().isEmpty() || !deal->playedCards().isEmpty())
        return false;
    const qint64 declarer = deal->contract() ? deal->contract()->declarant() : -1;
    const qint32 p = table->positionForPlayer(declarer, m_gameTable->playerID(), m_gameTable->invertDead());
    if (p < 0)
        return false;
    return m_playerPosition == p || m_playerPosition == (p + 1) % 4;
}

// The returned input holds a span into cards, so the caller must keep that array alive and
// unchanged until the layout is computed.
HandLayout::Input HandDisplay::layoutInput(QVarLengthArray<HandLayout::Card, 13>& cards) const {
    HandLayout::Input in;
    in.position = m_playerPosition;
    in.board = board();
    in.cardSize = m_cardSize;
    in.cardsVisible = m_cardsVisible;
    if (m_gameTable) {
        in.isViewer = m_gameTable->isViewer();
        in.southInLine = m_gameTable->displaySouthInLine();
        in.playedBidSize = m_gameTable->playedBidSize();
    }
    if (const HandPtr hand = m_deal ? m_deal->playerCards(m_playerNumber) : nullptr) {
        for (qint64 color = 0; color < 4; ++color)
            in.seatSuitCounts[size_t(color)] = hand->numberOfCardsForColor(color);
        in.seatColorCount = m_deal->numberOfColorForPlayer(m_playerNumber);
    }
    cards.clear();
    for (const CardView* view : m_cards) {
        const CardPtr card = view->card();
        // A view without a card still gets an entry, with colour -1, or the targets after it would
        // go to the wrong views.
        cards.append({card ? card->color() : -1, view->waitingForConfirmation(), view->isHighlighted()});
    }
    in.cards = std::span<const HandLayout::Card>(cards.data(), size_t(cards.size()));
    return in;
}

double HandDisplay::layoutSeconds(bool animated) const {
    if (!animated)
        return 0;
    const auto settings = PlayerSettingsSource::installed();
    // With no settings installed, speed 0.5 gives 0.35 s; the fastest speed, 1, gives 0.175 s.
    return HandAnimator::layoutDuration(settings ? settings->animationSpeed() : 0.5f);
}

void HandDisplay::apply(const HandLayout::Result& layout, double seconds, Completion completion) {
    m_animator->apply(std::span<CardView* const>(m_cards.data(), size_t(m_cards.size())), layout,
                      board().height(), seconds, std::move(completion));
    // The focus rectangle takes its final place at once, even while the cards are still moving.
    if (layout.focus && m_focusView)
        m_focusView->setRect(TableSpace::toScene(*layout.focus, board().height()));
    // Must follow the animator's apply(), which writes the new tags this sort goes by.
    if (layout.resort)
        BoardStacking::sortByTag(m_parentView);
}

void HandDisplay::updateWithType(qint64 type, bool /*cardFlip*/, bool isBids, const QSizeF& offset,
                                 float /*delay*/, Completion completion, bool animated, double scaleFactor,
                                 const QRectF& tableCenterRect) {
    // Remembered before the range check, since updateFrames() repeats the last type asked for. A
    // type outside 0 to 6 lays out nothing, and its completion is not queued.
    m_displayType = type;
    if (m_originalDisplayType == -1)
        m_originalDisplayType = type;
    if (type < 0 || type > 6)
        return;
    QVarLengthArray<HandLayout::Card, 13> cards;
    HandLayout::Input in = layoutInput(cards);
    in.isBids = isBids;
    in.offset = offset;
    in.scale = scaleFactor;
    in.tableRect = tableCenterRect;
    // The natural order is considered for type 1 only; other types pass false without asking the
    // game table.
    in.suitOrder = HandLayout::suitOrder(type, m_deal ? m_deal->contract() : std::nullopt, m_playerPosition,
                                         type == 1 && fanKeepsNaturalOrder());
    apply(HandLayout::gameTable(type, in), layoutSeconds(animated), std::move(completion));
}

// Repeats the last type without animation, as when the geometry changes. A layout still running is
// interrupted, and its own completion is queued.
void HandDisplay::updateFrames(bool isBids, const QSizeF& offset, double scaleFactor,
                               const QRectF& tableCenterRect) {
    updateWithType(m_displayType, false, isBids, offset, 0, nullptr, false, scaleFactor, tableCenterRect);
}

// Leaves m_displayType alone, so a later updateFrames() returns to the last game table layout, not
// to this one.
void HandDisplay::updateForLin(bool /*cardFlip*/, double offsetFromTable, const QRectF& tableRect,
                               QGraphicsItem* /*aboveView*/, Completion completion, bool animated,
                               double scaleFactor) {
    QVarLengthArray<HandLayout::Card, 13> cards;
    HandLayout::Input in = layoutInput(cards);
    in.scale = scaleFactor;
    in.tableRect = tableRect;
    apply(HandLayout::lesson(in, offsetFromTable), layoutSeconds(animated), std::move(completion));
}

void HandDisplay::updateForComment(Completion completion, const CardPtr& /*lead*/) {
    QVarLengthArray<HandLayout::Card, 13> cards;
    const HandLayout::Input in = layoutInput(cards);
    // A fixed duration, whatever animation speed the player has set; it equals the one for speed
    // 0.5.
    apply(HandLayout::comment(in), 0.35, std::move(completion));
}

} // namespace qv
