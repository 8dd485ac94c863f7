/*
 * Keeps the card views of one seat and lays them out as a row or column beside the table centre.
 * setHand creates the views in the screen's scene, and layoutCards must follow to place them.
 * cardFrames works purely from its arguments, y up, and the result is turned into scene
 * coordinates at the last step. A hand owns the views in its list until removeCardView gives one
 * up.
 */
#include "ui/live/QVXTVHand.h"

#include "ui/kit/PlayerSettingsSource.h"
#include "ui/live/QVXTVGameViewController.h"
#include "ui/table/CardView.h"

#include <QGraphicsScene>

#include <algorithm>

namespace qv {

namespace {

constexpr double kEdge = 4;
// Neighbouring cards show this much of the one below.
constexpr double kRowShare = 0.45;
// Measured against the height passed to cardFrames. layoutCards passes half a card, so a 100 high
// card gives a step of at most 0.4 * 50 = 20.
constexpr double kColumnShare = 0.4;
// A hand shows the top half of its cards, enough for the corner indices.
constexpr double kShownRatio = 0.5;
constexpr double kMoveSeconds = 0.25;

} // namespace

QVXTVHand::QVXTVHand(qint64 playerPosition, QVXTVGameViewController* parent)
    : m_playerPosition(playerPosition)
    , m_parent(parent) {}

QVXTVHand::~QVXTVHand() {
    clear();
}

// The listed views must still be alive here, so a hand has to be cleared before its scene deletes
// its items.
void QVXTVHand::clear() {
    // Views handed to the table belong to the screen, which deletes them with its scene.
    for (CardView* view : std::as_const(m_cardviews))
        delete view;
    m_cardviews.clear();
}

// Replaces the previous cards; a null hand just leaves the seat empty.
void QVXTVHand::setHand(const HandPtr& hand, bool faceDown) {
    clear();
    if (!hand || !m_parent)
        return;
    const auto settings = PlayerSettingsSource::installed();
    const quint64 back = settings ? settings->cardBackIndex() : 0;
    const QSizeF size = m_parent->cardSize() * m_parent->cardScale();
    for (const CardPtr& card : hand->cards()) {
        auto* view = new CardView(QRectF(QPointF(0, 0), size), card, back, faceDown);
        m_parent->scene()->addItem(view);
        m_cardviews << view;
    }
}

QList<QRectF> QVXTVHand::cardFrames(qint64 seat, qsizetype count, const QSizeF& card, const QRectF& centre,
                                    double gap, const QSizeF& felt) {
    QList<QRectF> frames;
    if (count <= 0 || seat < 0 || seat > 3)
        return frames;
    const double cw = card.width();
    const double ch = card.height();
    // Counts the gaps between cards, with at least 1 so that a single card does not divide by
    // zero.
    const double spans = double(std::max<qsizetype>(count - 1, 1));
    if (seat % 2 == 0) {
        // Cards close up when the felt is narrow. For 13 cards 80 wide, a felt of 600 allows the
        // full step of 36, while 480 allows (480 - 8 - 80) / 12, about 32.7.
        const double step = std::max(0.0, std::min(cw * kRowShare, (felt.width() - 2 * kEdge - cw) / spans));
        const double width = cw + step * double(count - 1);
        const double x = centre.center().x() - width / 2;
        const double y = seat == 0 ? std::min(centre.bottom() + gap, felt.height() - kEdge - ch)
                                   : std::max(centre.top() - gap - ch, kEdge);
        for (qsizetype i = 0; i < count; ++i)
            frames << QRectF(x + step * double(i), y, cw, ch);
        return frames;
    }
    const double step = std::max(0.0, std::min(ch * kColumnShare, (felt.height() - 2 * kEdge - ch) / spans));
    const double height = ch + step * double(count - 1);
    // The inner max keeps the upper limit from falling below kEdge, as std::clamp requires ordered
    // limits.
    const double y =
        std::clamp(centre.center().y() - height / 2, kEdge, std::max(kEdge, felt.height() - kEdge - height));
    const double x = seat == 1 ? std::min(centre.right() + gap, felt.width() - kEdge - cw)
                               : std::max(centre.left() - gap - cw, kEdge);
    // The first card is the top one; each next card lies over the one above it.
    for (qsizetype i = 0; i < count; ++i)
        frames << QRectF(x, y + height - ch - step * double(i), cw, ch);
    return frames;
}

void QVXTVHand::layoutCards(bool animated, const Completion& completion) {
    if (!m_parent)
        return;
    const QSizeF size = m_parent->cardSize() * m_parent->cardScale();
    // Leaves room between centre and cards for a bid image and the name button, plus 8.
    const double gap = m_parent->bidSize() + m_parent->playerNameH() + 8;
    const QList<QRectF> bands =
        cardFrames(m_playerPosition, m_cardviews.size(), QSizeF(size.width(), size.height() * kShownRatio),
                   m_parent->tableCenterFrame(), gap, m_parent->feltSize());
    // Starts as a null rectangle; uniting that with a band yields the band itself.
    QRectF occupied;
    if (bands.isEmpty()) {
        // An empty hand keeps its name where a full one would put it.
        for (const QRectF& band :
             cardFrames(m_playerPosition, 13, QSizeF(size.width(), size.height() * kShownRatio),
                        m_parent->tableCenterFrame(), gap, m_parent->feltSize()))
            occupied = occupied.united(band);
    }
    for (qsizetype i = 0; i < bands.size(); ++i) {
        CardView* view = m_cardviews[i];
        view->setTag(int(i));
        view->maskBottom(true, kShownRatio);
        // y up: the shown band is the card's upper part.
        const QRectF frame(bands[i].x(), bands[i].bottom() - size.height(), size.width(), size.height());
        // For a card 100 high with its band at y 200 to 250, the whole card spans 150 to 250 and
        // its masked half lies below the band.
        const QRectF scene = m_parent->toScene(frame);
        if (animated)
            view->animateMoveTo(scene.center(), 0, kMoveSeconds, 0, m_parent->cardScale(), {});
        else {
            // Ends a running move first, which could otherwise overwrite the position set here.
            view->finishAnimations();
            view->setSize(size);
            view->setAngle(0);
            view->setPos(scene.center());
        }
        occupied = occupied.united(bands[i]);
    }
    m_parent->sortGameSubviews();
    m_parent->showSeatDecorations(true, animated);
    // Called at once, even when animated, with the area the cards will cover and not after they
    // arrive.
    if (completion)
        completion(occupied);
}

// Matches by value and colour, so another Card object finds the view; null if the card is not held
// here.
CardView* QVXTVHand::cardView(const Card& card) const {
    for (CardView* view : m_cardviews)
        if (view->card() && view->card()->value() == card.value() && view->card()->color() == card.color())
            return view;
    return nullptr;
}

// Drops the view from the list without deleting it. It stays in the scene, and the other cards
// keep their places until the next layoutCards.
void QVXTVHand::removeCardView(CardView* view) {
    m_cardviews.removeOne(view);
}

// Turns the cards still in the hand; those already given up are not affected.
void QVXTVHand::showCardFaces(bool faces) {
    for (CardView* view : std::as_const(m_cardviews))
        faces ? view->showFront() : view->showBack();
}

} // namespace qv
