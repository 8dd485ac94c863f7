/*
 * Shows a seat's hand as overlapping card widgets and rebuilds them whenever their content or size
 * changes. refreshCards() creates one widget for each card to be shown, sorts them by suit and
 * value, and hands over to layoutViews(), which places the bar and then the cards. Sizes come from
 * the centre's width through LiveGeometry, which also computes suit order and card positions. A
 * content key remembered at each rebuild lets resizeEvent() tell a mere layout change from one
 * that needs new widgets.
 */
#include "ui/live/QVXTVHandCards.h"

#include "live/LiveGeometry.h"
#include "model/QVBid.h"
#include "ui/kit/UIDefs.h"
#include "ui/live/QVXTVCardBigSymbol.h"

#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace qv {

QVXTVHandCards::QVXTVHandCards(QWidget* parent)
    : QVXTVHandBase(parent) {
    m_cardsView = new QWidget(this);
    // The cards' container was created after the bar and would otherwise be stacked above it.
    topView()->raise();
}

void QVXTVHandCards::buildViews() {
    QVXTVHandBase::buildViews();
    playerBtn()->setFont(UIDefs::boldFontOfSize(14));
}

void QVXTVHandCards::refreshSizes() {
    // The new sizes first, so that the seat letter and the player bar take them now rather than
    // at the next refresh.
    if (centerView()) {
        const LiveGeometry::FanSizes sizes = LiveGeometry::fanSizes(centerView()->width(), m_maskFactor);
        setFontSize(sizes.fontSize);
        setCardSize(sizes.cardSize);
    }
    QVXTVHandBase::refreshSizes();
    playerBtn()->setFont(UIDefs::boldFontOfSize(fontSize()));
    refreshCards();
}

void QVXTVHandCards::centreResized() {
    if (!centerView())
        return;
    const LiveGeometry::FanSizes sizes = LiveGeometry::fanSizes(centerView()->width(), m_maskFactor);
    // A centre that changes only its height yields the same sizes, and rebuilding all card widgets
    // for that would be wasted work.
    if (sizes.cardSize == cardSize() && sizes.fontSize == fontSize())
        return;
    refreshSizes();
}

void QVXTVHandCards::removeCardViews() {
    // The widgets are deleted at once, so a pointer taken from cardviews() must not be kept across
    // a refresh.
    qDeleteAll(m_cardviews);
    m_cardviews.clear();
}

// Joins the card size, both switches, the contract's colour and the cards in hand order, with a
// star after a played one. A 40 by 60 card with both switches on and no contract starts the key
// with "40x60 11-1 ".
QString QVXTVHandCards::contentKey() const {
    QString key = QStringLiteral("%1x%2 %3%4%5 ")
                      .arg(cardSize().width())
                      .arg(cardSize().height())
                      .arg(cardsVisible())
                      .arg(displayPlayedCards())
                      .arg(contract() ? contract()->color() : -1);
    if (const HandPtr h = hand())
        for (const CardPtr& card : h->cards())
            key += card->toString() + (card->played() ? u'*' : u' ');
    return key;
}

void QVXTVHandCards::refreshCards() {
    removeCardViews();
    // The key is stored before updateGeometry(), so a resize that follows finds it equal and only
    // lays out. It is stored for an absent hand too.
    m_builtKey = contentKey();
    ++m_rebuilds;
    updateGeometry();
    const HandPtr h = hand();
    if (!h)
        return;
    // cardSize() is the visible corner, and the widget is the whole card: with a mask of 0.5 a
    // corner of 40 by 60 needs a widget of 80 by 120.
    const QSizeF view(cardSize().width() / m_maskFactor.width(), cardSize().height() / m_maskFactor.height());
    for (const CardPtr& card : h->cards()) {
        if (!card || (!displayPlayedCards() && card->played()))
            continue;
        auto* symbol = new QVXTVCardBigSymbol(m_cardsView);
        symbol->resize(view.toSize());
        symbol->showCard(card);
        // Concealed cards are still built, so they count in cardsWidth() and the seat keeps its
        // room. The explicit call is also needed because a child added to a visible parent does
        // not show by itself.
        symbol->setVisible(cardsVisible());
        m_cardviews << symbol;
    }
    sortCardViews();
    layoutViews();
}

QList<qint64> QVXTVHandCards::suitOrder() const {
    // Counts the widgets rather than the hand, so played cards that were left out do not influence
    // the order.
    std::array<int, 4> counts{};
    for (const QVXTVCardSymbolBase* view : m_cardviews) {
        const qint64 suit = view->card()->color();
        if (suit >= 0 && suit <= 3)
            ++counts[size_t(suit)];
    }
    std::optional<qint64> trumps;
    // Contract colours 4 and 5 name no trump suit here, and neither does a conversion that yields
    // -1; the order is then computed without trumps.
    if (contract() && contract()->color() != 4 && contract()->color() != 5) {
        const qint64 t = QVBid::bidColorToCardColor(contract()->color());
        if (t != -1)
            trumps = t;
    }
    return LiveGeometry::suitOrder(counts, trumps);
}

void QVXTVHandCards::sortCardViews() {
    if (m_cardviews.isEmpty())
        return;
    const QList<qint64> order = suitOrder();
    // Suits follow suitOrder(), and within a suit the highest value comes first. layoutCardViews()
    // stacks the widgets in this same order.
    std::stable_sort(m_cardviews.begin(), m_cardviews.end(),
                     [&](const QVXTVCardSymbolBase* a, const QVXTVCardSymbolBase* b) {
                         const CardPtr& ca = a->card();
                         const CardPtr& cb = b->card();
                         if (ca->color() == cb->color())
                             return ca->value() > cb->value();
                         return order.indexOf(ca->color()) < order.indexOf(cb->color());
                     });
}

qint64 QVXTVHandCards::rows() const {
    const HandPtr h = hand();
    return h ? h->numberOfColors(considerPlayed()) : 0;
}

// Seats 0 and 2 put all their cards in one row; the others need only the width of their longest
// suit, or none without a hand.
double QVXTVHandCards::cardsWidth() const {
    const double w = cardSize().width();
    if (playerPosition() == 0 || playerPosition() == 2)
        return LiveGeometry::rowWidth(w, m_cardviews.size());
    const HandPtr h = hand();
    return h ? LiveGeometry::rowWidth(w, h->maxNumberOfCardsInColor()) : 0;
}

void QVXTVHandCards::layoutCardViews() {
    // Marks are updated before the early returns, so they are right even when nothing can be
    // placed.
    for (QVXTVCardSymbolBase* view : std::as_const(m_cardviews)) {
        if (view->card()->played())
            view->markPlayed(Qt::black);
        else
            view->unmarkPlayed();
    }
    if (m_cardviews.isEmpty())
        return;
    const qint64 seat = playerPosition();
    if ((seat == 1 || seat == 3) && !hand())
        return;
    QList<qint64> suits;
    for (const QVXTVCardSymbolBase* view : std::as_const(m_cardviews))
        suits << view->card()->color();
    std::array<qint64, 4> rowCounts{};
    if (const HandPtr h = hand())
        for (qint64 s = 0; s < 4; ++s)
            rowCounts[size_t(s)] = h->numberOfCardsForColor(s, considerPlayed());
    // Right edge for the rows. Cards needing 130 in a container of 200 use 200; in a container of
    // 100, or one not yet laid out, they use 130.
    const double right = std::max(cardsWidth(), double(m_cardsView->width()));
    const QList<QPointF> origins =
        LiveGeometry::fanOrigins(seat, cardSize(), m_maskFactor, suits, rowCounts, rows(), right);
    const QSizeF view(cardSize().width() / m_maskFactor.width(), cardSize().height() / m_maskFactor.height());
    for (int i = 0; i < m_cardviews.size() && i < origins.size(); ++i) {
        QVXTVCardSymbolBase* symbol = m_cardviews.at(i);
        symbol->setGeometry(QRectF(origins.at(i), view).toRect());
        // Raising in list order lets each card cover part of the one before it.
        symbol->raise();
        symbol->setMasked(true, m_maskFactor.width(), m_maskFactor.height());
    }
}

QSize QVXTVHandCards::sizeHint() const {
    const int bar = barHeight();
    const int band = int(std::ceil(LiveGeometry::fanBandHeight(playerPosition(), cardSize(), rows())));
    const int cards = playerPosition() == 0 || playerPosition() == 2 ? int(std::ceil(cardSize().height()))
                                                                     : (hand() ? band : 0);
    const int width = int(std::ceil(cardsWidth()));
    // The bar may ask for at most 240, so a long name is cut rather than widening the seat. Cards
    // of 130 under a bar of 300 give 240; cards of 280 give 280.
    return {std::max(width, std::min(barNaturalWidth(), 240)), bar + cards};
}

void QVXTVHandCards::layoutViews() {
    const int bar = barHeight();
    const int barWidth = std::min(width(), barNaturalWidth());
    // East's bar hugs the right edge, beside the rows that end there.
    layoutBar(QRect(playerPosition() == 1 ? width() - barWidth : 0, 0, barWidth, bar));
    // The container must have its width before layoutCardViews() reads it.
    m_cardsView->setGeometry(0, bar, width(), std::max(0, height() - bar));
    layoutCardViews();
}

void QVXTVHandCards::resizeEvent(QResizeEvent* event) {
    QVXTVHandBase::resizeEvent(event);
    // Only a change of what the views show rebuilds them: a rebuild changes the size hint, which
    // would bring the layout back here without end.
    if (contentKey() != m_builtKey)
        refreshCards();
    else
        layoutViews();
}

} // namespace qv
