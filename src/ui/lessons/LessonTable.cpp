/*
 * Shows a lesson's deal on the felt's scene: four hands, the centre with its bidding box, the
 * calls and cards played, and the chapter title. setDeal lays out the deal; later changes arrive
 * one by one, and the views are placed from what the deal then holds. Positions derive from
 * tableRect(), reckoned with y upward and turned by toScene. While replaying, items jump to their
 * places and the hands are not laid again, which layoutPage then does in one go. Touches on calls
 * go through bidTouched to the answerBid hook.
 */
#include "ui/lessons/LessonTable.h"

#include "game/BiddingRules.h"
#include "game/TableSpace.h"
#include "platform/QVLog.h"
#include "sound/QVXSoundManager.h"
#include "ui/kit/BidItemX.h"
#include "ui/kit/PlayerSettingsSource.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/TapisView.h"
#include "ui/kit/UIDefs.h"
#include "ui/table/BoardStacking.h"
#include "ui/table/BoxBidItem.h"
#include "ui/table/CardView.h"
#include "ui/table/HandDisplay.h"
#include "ui/table/TableCenterView.h"

#include <QGraphicsTextItem>
#include <QTextDocument>
#include <QTextOption>
#include <QVariantAnimation>

#include <algorithm>

namespace qv {

namespace {

// Moves an item to a frame and a rotation over the seconds; done runs at the end, not when the
// item goes first (the animation is its child).
void animateItem(QGraphicsObject* item, std::function<void(const QRectF&)> setFrame, const QRectF& from,
                 const QRectF& to, qreal fromAngle, qreal toAngle, double seconds,
                 std::function<void()> done) {
    auto* animation = new QVariantAnimation(item);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    // Whole milliseconds, so 0.0004 s would come to 0; the floor of 1 keeps a real run, whose last
    // step at 1.0 puts the item exactly on its target.
    animation->setDuration(std::max(1, int(seconds * 1000)));
    QObject::connect(animation, &QVariantAnimation::valueChanged, item,
                     [item, setFrame, from, to, fromAngle, toAngle](const QVariant& value) {
                         const qreal t = value.toReal();
                         // Corner and size move in step: halfway, a side going from 40 to 60 is
                         // 50.
                         setFrame(QRectF(from.topLeft() + (to.topLeft() - from.topLeft()) * t,
                                         from.size() + (to.size() - from.size()) * t));
                         item->setRotation(fromAngle + (toAngle - fromAngle) * t);
                     });
    if (done)
        QObject::connect(animation, &QVariantAnimation::finished, item, std::move(done));
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

QRectF centred(const QPointF& centre, const QSizeF& size) {
    return QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size);
}

// The tag is kept in two places, one for the stacking order and one for the centre, so a call's
// tag must always be changed through here.
void setTagOf(BidItemX* view, int tag) {
    BoardStacking::setTag(view, tag);
    // The table centre shows and hides its children with a bid's tag.
    view->setData(0, tag);
}

} // namespace

LessonTable::LessonTable(TapisView* felt, Hooks hooks, QObject* parent)
    : QObject(parent)
    , m_felt(felt)
    , m_hooks(std::move(hooks)) {
    // All four entries are filled here and stay set, which is why the loops over m_hands do not
    // test for null. Without a felt the hands get a null scene.
    for (qint64 position = 0; position < 4; ++position)
        m_hands[size_t(position)] = new HandDisplay(felt ? felt->boardScene() : nullptr, this, nullptr, this);
    m_chapterLabel = new QGraphicsTextItem;
    m_chapterLabel->setDefaultTextColor(QVColors::orange());
    m_chapterLabel->setFont(UIDefs::boldFontOfSize(16));
    QTextOption option = m_chapterLabel->document()->defaultTextOption();
    option.setAlignment(Qt::AlignHCenter);
    m_chapterLabel->document()->setDefaultTextOption(option);
    BoardStacking::setTag(m_chapterLabel, kChapterLabelTag);
    if (felt)
        felt->boardScene()->addItem(m_chapterLabel);
}

LessonTable::~LessonTable() {
    // Calls and cards played lie directly in the scene and would stay on the felt if they were not
    // deleted here. The scene must still be alive at this point, as it deletes the items it holds
    // when it goes.
    for (HandDisplay* hand : m_hands)
        hand->removeAllCards();
    qDeleteAll(m_playedBids);
    qDeleteAll(m_playedCards);
}

// ---- Geometry ----

QGraphicsScene* LessonTable::scene() const {
    return m_felt ? m_felt->boardScene() : nullptr;
}

// The scale depends on the phase as well as the screen, so the centre's rectangle may change when
// the auction gives way to the play, without any resize.
double LessonTable::scaleFactor() const {
    return LessonGeometry::scaleFactor(m_hooks.screenSide ? m_hooks.screenSide() : 0, auction());
}

QRectF LessonTable::tableRect() const {
    const QSizeF felt = scene() ? scene()->sceneRect().size() : QSizeF();
    return LessonGeometry::tableRect(felt, auction(), m_bidSize, scaleFactor());
}

// The side comes from the table's height, while tableRect() itself takes the stored m_bidSize.
// Storing this result at every layout would feed it back into its own calculation, so storeSizes
// does it once.
float LessonTable::getBidSize() const {
    return LessonGeometry::bidSize(tableRect().height());
}

double LessonTable::playedCardScale() const {
    return LessonGeometry::playedCardScale(scaleFactor());
}

// Turning y over needs the scene's full height, so a converted position holds only until the scene
// is resized.
QRectF LessonTable::toScene(const QRectF& yUp) const {
    return TableSpace::toScene(yUp, scene() ? scene()->sceneRect().height() : 0);
}

QPointF LessonTable::toScene(const QPointF& yUp) const {
    return TableSpace::toScene(yUp, scene() ? scene()->sceneRect().height() : 0);
}

void LessonTable::storeSizes() {
    // Stored once, when the screen appears at its size; a screen not laid out yet has none to give.
    if (m_sizesStored || !m_hooks.screenSide || m_hooks.screenSide() <= 0 || !scene() ||
        scene()->sceneRect().isEmpty())
        return;
    m_bidSize = getBidSize();
    m_sizesStored = true;
}

double LessonTable::speed() const {
    const auto settings = PlayerSettingsSource::installed();
    return settings ? settings->animationSpeed() : 0.5;
}

HandDisplay* LessonTable::hand(qint64 position) const {
    return position >= 0 && position < 4 ? m_hands[size_t(position)] : nullptr;
}

// ---- Deal ----

void LessonTable::reset() {
    // The selected call is one of the views deleted below or a call of the box, so the pointer
    // goes first.
    m_selectedBid = nullptr;
    qDeleteAll(m_playedBids);
    m_playedBids.clear();
    qDeleteAll(m_playedCards);
    m_playedCards.clear();
    for (HandDisplay* hand : m_hands)
        hand->removeAllCards();
    // The box's calls are children of the centre and are deleted with it; the list only forgets
    // them, and must not delete them too.
    m_bids.clear();
    delete m_center;
    m_chapterLabel->setPlainText(QString());
}

void LessonTable::setDeal(const DealPtr& deal, const TablePtr& table, const std::array<bool, 4>& faceUp) {
    m_deal = deal;
    m_table = table;
    for (qint64 seat = 0; seat < 4; ++seat)
        m_hands[size_t(seat)]->createCardsForPlayer(seat, seat, table, deal, kPlayerID, false,
                                                    !faceUp[size_t(seat)]);
    addTableCenter();
    // A centre that was already there was built with the deal before, so it is given the new one
    // here.
    if (m_center) {
        m_center->setDeal(deal);
        m_center->setLabels();
    }
}

void LessonTable::cardsMoved(bool animated) {
    if (!m_deal)
        return;
    for (HandDisplay* hand : m_hands) {
        // Read before the cards are made again, so that each hand keeps the side it was showing.
        const bool front = hand->cardsVisible();
        hand->createCardsForPlayer(hand->player(), hand->playerPosition(), m_table, m_deal, kPlayerID, false,
                                   !front);
    }
    if (!replaying())
        relayHands(animated);
}

void LessonTable::addTableCenter() {
    if (!scene())
        return;
    const QRectF frame = toScene(tableRect());
    // An existing centre is only moved to the new frame; its box and the calls played are left as
    // they are. The title is placed from the callback, which does nothing if the table has gone
    // meanwhile.
    if (m_center) {
        QPointer<LessonTable> self(this);
        m_center->updateLabelsToFrame(frame, false, [self] {
            if (self)
                self->placeChapterLabel();
        });
        m_center->setLabels();
        return;
    }
    auto* center = new TableCenterView(frame, m_table, kPlayerID, false, m_deal, false, false);
    m_center = center;
    center->setDisplayPoints(false);
    center->setDisplayTrait(true);
    center->setIsLin(true);
    BoardStacking::setTag(center, TableCenterView::kCenterTag);
    scene()->addItem(center);
    // A touch on the centre beside the calls puts the selected call back, during the auction only.
    connect(center, &TableCenterView::tableCenterTouched, this, [this] {
        if (m_deal && m_deal->isBids() && m_selectedBid)
            unSelectBid(m_selectedBid);
    });
    placeChapterLabel();
    for (const QVBid& bid : BiddingRules::boxBids()) {
        BidItemX* view = makeBid(bid, m_bidSize, bid.isPass(), true);
        view->setParentItem(center);
        setTagOf(view, int(BiddingRules::bidTag(bid)));
        m_bids.append(view);
    }
    // The box stays hidden until showBiddingBox is called for a seat.
    center->hideBids();
    // The offsets come before the calls, because placementForPlayedBid reads them. addPlayedBids
    // also gives the box's calls their frames, which they do not have yet.
    computeOffsets();
    addPlayedBids();
}

// Makes a call's view with its own copy of the bid, for the box or for the felt. Either kind can
// be touched, so a call already made can be selected like one in the box.
BidItemX* LessonTable::makeBid(const QVBid& bid, float side, bool largePass, bool inBox) {
    BidItemX* view = inBox ? new BoxBidItem(QSizeF(side, side)) : new BidItemX(QSizeF(side, side));
    view->setFlat(true);
    view->setBorder(true);
    // The picture is chosen with the bid, so the pass's width must be known first.
    view->setDisplayLargePass(largePass);
    view->setBidAndUpdate(std::make_shared<QVBid>(bid.value(), bid.color(), bid.player(), bid.isAlert()));
    view->setUserInteractionEnabled(true);
    connect(view, &BidItemX::bidTouched, this, [this](BidItemX* touched) { bidTouched(touched); });
    return view;
}

void LessonTable::updateFrame() {
    if (!m_center)
        return;
    // The centre moves first, then everything laid out around it. During the play, updateForCards
    // also runs startCards without animation, which keeps the calls hidden.
    m_center->setFrame(toScene(tableRect()));
    updateBidBoxPositions();
    updatePlayedBidsPositions();
    updateForCards();
    updatePlayedCardsPosition();
    if (auction())
        m_center->unfocusAllPlayer(true);
    else if (m_deal)
        m_center->focusPlayer(m_deal->currentPlayer(), false, false);
    // Last, because the steps before show or hide calls and the centre is raised over the visible
    // ones only.
    sortFelt();
}

// Does what the other methods put off while replaying: tints, hands and stacking, without
// animation.
void LessonTable::layoutPage() {
    tintHighlights();
    relayHands(false);
    sortFelt();
}

void LessonTable::sortFelt() {
    if (!scene())
        return;
    BoardStacking::sortByTag(scene());
    // After the sort, which would otherwise give the title a height from its tag.
    m_chapterLabel->setZValue(-1);
    // East's and West's columns of calls reach over the trait where the marker lies: during the
    // auction the centre, whose marker it is, goes over the calls shown, a call picked for its
    // meaning still over all; the cards of the play keep above it.
    if (!m_center)
        return;
    // With visible calls up to 6 the centre goes to 6.5. Hidden and fully faded calls do not
    // count, nor does the selected one, which must stay on top.
    qreal calls = m_center->zValue();
    for (const BidItemX* call : std::as_const(m_playedBids))
        if (call != m_selectedBid && call->isVisible() && call->opacity() > 0)
            calls = std::max(calls, call->zValue());
    m_center->setZValue(calls + 0.5);
}

void LessonTable::showChapterLabel(const QString& text) {
    m_chapterLabel->setPlainText(text);
    placeChapterLabel();
}

double LessonTable::titleRoom() const {
    // The calls reach 4 beyond their side of the centre's drawn border, the hands stand a call's
    // side off the centre: the title's line takes what that leaves too short.
    const double shadow = m_center ? m_center->shadowOffset() : TableCenterView::kShadowOffset;
    // With a shadow of 10 and a title line of 20, the 6 already free leave 22 - 6 = 16 to add; a
    // wide shadow gives 0, never a negative distance.
    return std::max(0.0, kChapterLineHeight + 2 - (shadow - 4));
}

void LessonTable::placeChapterLabel() {
    if (!m_center || !scene())
        return;
    // Above the centre, beyond North's row of calls and short of his cards, at every size.
    const QRectF centre = tableRect();
    const qreal width = scene()->sceneRect().width();
    // How far the calls reach past the centre: with a side of 40 and a shadow of 10 it is 34, so
    // the title's band starts 35 above the centre's upper edge. Here y still grows upward, so
    // adding moves away from the centre.
    const qreal calls = std::max<qreal>(0, getBidSize() + 4 - m_center->shadowOffset());
    const qreal y = centre.y() + centre.height() + calls + 1;
    const QRectF band = toScene(QRectF(0, y, width, kChapterLineHeight));
    // The width comes first: it decides the wrapping and the centring, and so the height used just
    // below to set the text on the middle of the band.
    m_chapterLabel->setTextWidth(width);
    // The band's top; the text keeps its own line height.
    m_chapterLabel->setPos(band.x(),
                           band.y() + band.height() / 2 - m_chapterLabel->boundingRect().height() / 2);
}

void LessonTable::relayHand(HandDisplay* hand, bool animated) {
    if (!hand || !m_center)
        return;
    // Only North's hand, at index 0, moves further out, since the title lies between his cards and
    // the centre.
    const double distance = cardOffsetFromTable() + (hand == m_hands[0] ? titleRoom() : 0.0);
    hand->updateForLin(false, distance, tableRect(), m_center, {}, animated, scaleFactor());
}

void LessonTable::relayHands(bool animated) {
    for (HandDisplay* hand : m_hands)
        relayHand(hand, animated);
}

void LessonTable::tintHighlights() {
    // Looked up over all four hands first, so that a hand without highlighted cards also learns
    // that there are some elsewhere.
    const bool any = std::any_of(m_hands.begin(), m_hands.end(),
                                 [](HandDisplay* hand) { return hand->hasHighlightedCards(); });
    for (HandDisplay* hand : m_hands)
        hand->updateAllCardsHighlight(any);
}

// ---- Auction ----

void LessonTable::computeOffsets() {
    // A seat's offset depends on how many calls it has made, so its whole row shifts when one is
    // added. Run this again after the deal's calls change and before placing them.
    for (qint64 seat = 0; seat < 4; ++seat)
        m_offsets[size_t(seat)] =
            LessonGeometry::playedBidsOffset(m_deal ? m_deal->numBidsForPlayer(seat) : 0);
}

// The index counts the deal's calls, not the views. Outside the list, or without a deal or centre,
// the result is a default placement.
LessonGeometry::Placement LessonTable::placementForPlayedBid(qint64 index) const {
    if (!m_deal || !m_center || index < 0 || index >= m_deal->playedBids().size())
        return {};
    const qint64 seat = m_deal->playedBids().at(index)->player();
    const float offset = seat >= 0 && seat < 4 ? m_offsets[size_t(seat)] : 0.0f;
    return LessonGeometry::positionForPlayedBid(tableRect(), m_center->shadowOffset(), getBidSize(),
                                                qint32(seat), index, offset);
}

void LessonTable::addPlayedBids() {
    // The selected call may be one of those about to be deleted; one selected in the box stays
    // selected.
    if (m_playedBids.contains(m_selectedBid))
        m_selectedBid = nullptr;
    qDeleteAll(m_playedBids);
    m_playedBids.clear();
    if (m_deal && scene()) {
        const float b = getBidSize();
        for (qsizetype i = 0; i < m_deal->playedBids().size(); ++i) {
            const QVBid& bid = *m_deal->playedBids().at(i);
            const LessonGeometry::Placement place = placementForPlayedBid(i);
            BidItemX* view = makeBid(bid, b);
            view->setFrame(centred(toScene(place.center), QSizeF(b, b)));
            setTagOf(view, int(BiddingRules::bidTag(bid)));
            scene()->addItem(view);
            view->showAlertIfNeeded();
            // Calls read upright at every seat, as at the game table.
            m_playedBids.append(view);
        }
    }
    updateBidBoxPositions();
}

void LessonTable::updateBidBoxPositions() {
    if (!m_center)
        return;
    const float b = getBidSize();
    const QSizeF size = tableRect().size();
    for (BidItemX* view : std::as_const(m_bids)) {
        // The selected call keeps its zoomed frame; unSelectBid shrinks it about its centre.
        if (view == m_selectedBid)
            continue;
        // The box's calls are children of the centre, so y is turned over within the centre's
        // height and not the scene's.
        const QPointF p =
            TableSpace::toScene(LessonGeometry::positionForBid(*view->bid(), size, b), size.height());
        view->setFrame(centred(p, LessonGeometry::boxBidSize(*view->bid(), size, b)));
    }
}

void LessonTable::updatePlayedBidsPositions() {
    const float b = getBidSize();
    for (qsizetype i = 0; i < m_playedBids.size(); ++i) {
        BidItemX* view = m_playedBids.at(i);
        // Views and the deal's calls are matched by index, so m_playedBids must keep the order of
        // the deal.
        const LessonGeometry::Placement place = placementForPlayedBid(i);
        if (view != m_selectedBid)
            view->setFrame(centred(toScene(place.center), QSizeF(b, b)));
        view->setVisible(auction());
    }
}

void LessonTable::updatePlayedBidsPositionsAnimated() {
    // A new call shifts its seat's row, so every call slides to its new place. Each keeps its
    // present size, which leaves a zoomed call zoomed.
    computeOffsets();
    const double seconds = LessonGeometry::bidDuration(speed());
    for (qsizetype i = 0; i < m_playedBids.size(); ++i) {
        BidItemX* view = m_playedBids.at(i);
        const LessonGeometry::Placement place = placementForPlayedBid(i);
        const QRectF to = centred(toScene(place.center), view->size());
        animateItem(view, [view](const QRectF& r) { view->setFrame(r); }, view->frame(), to, view->rotation(),
                    0, seconds, {});
    }
}

void LessonTable::updateBidsForPlayer(qint64 seat) {
    if (!m_deal)
        return;
    // Over a bid of value 2 and colour 1, values below 2 and colours up to 1 at value 2 are
    // locked, while value 2 in colour 2 stays open. The seat matters only for double and redouble,
    // which the deal allows or refuses; pass keeps the state it has.
    const QVBidPtr higher = m_deal->higherBid();
    for (BidItemX* view : std::as_const(m_bids)) {
        if (!higher) {
            view->unlock();
            continue;
        }
        const QVBid& bid = *view->bid();
        view->setOpacity(1);
        bool lock = view->face().isLocked();
        if (bid.color() == QVBid::kSpecialColor && bid.value() == QVBid::kDouble)
            lock = !m_deal->xBidEnabledForPlayer(seat);
        else if (bid.color() == QVBid::kSpecialColor && bid.value() == QVBid::kRedouble)
            lock = !m_deal->xxBidEnabledForPlayer(seat);
        else if (bid.color() != QVBid::kSpecialColor &&
                 (bid.value() < higher->value() ||
                  (bid.value() == higher->value() && bid.color() <= higher->color())))
            lock = true;
        if (lock)
            view->lock();
        else if (bid.color() == QVBid::kSpecialColor && !bid.isPass())
            view->unlock();
    }
}

void LessonTable::showBiddingBox(qint64 seat) {
    if (!m_center)
        return;
    m_center->showBids();
    updateBidsForPlayer(seat);
}

void LessonTable::hideBiddingBox() {
    if (m_center)
        m_center->hideBids();
}

// The deal must already hold the call, since its place is that of the deal's last one. The view
// starts from the same call in the box and flies to its row.
void LessonTable::bidPlayed(const QVBidPtr& bid) {
    if (!bid || !m_deal || !scene())
        return;
    if (m_selectedBid)
        unSelectBid(m_selectedBid);
    // At the size its row steps by: the stored size, taken before the auction's centre, would lay
    // each call over the one before.
    const float b = getBidSize();
    BidItemX* view = makeBid(*bid, b);
    m_playedBids.append(view);
    setTagOf(view, kFirstPlayedBidTag + int(m_playedBids.size() - 1));
    QPointF start = m_center ? m_center->frame().bottomLeft() : QPointF();
    // Matched by colour and value alone, as the box's call does not carry the player or the alert.
    // Mapped to the scene because the box lives in the centre's coordinates; without a match the
    // start stays at the centre's corner.
    for (BidItemX* box : std::as_const(m_bids))
        if (box->bid()->color() == bid->color() && box->bid()->value() == bid->value())
            start = box->mapToScene(box->boundingRect().center());
    view->setCenter(start);
    scene()->addItem(view);
    const LessonGeometry::Placement place = placementForPlayedBid(m_deal->playedBids().size() - 1);
    const QRectF to = centred(toScene(place.center), QSizeF(b, b));
    // Upright at every seat, as at the game table.
    const qreal angle = 0;
    if (replaying()) {
        view->setFrame(to);
        view->setRotation(angle);
        // Nothing flies during a replay, so the row is shifted and laid out at once.
        computeOffsets();
        updatePlayedBidsPositions();
        return;
    }
    QPointer<LessonTable> self(this);
    animateItem(
        view, [view](const QRectF& r) { view->setFrame(r); }, view->frame(), to, 0, angle,
        LessonGeometry::bidDuration(speed()),
        [self] {
            // The offsets wait until the call has landed: it flies to a place reckoned with the
            // old ones, then the whole row slides to make room.
            if (self)
                self->updatePlayedBidsPositionsAnimated();
        });
}

void LessonTable::bidsTakenBack(qint64 count) {
    // Taken from the end, so the remaining views keep their index in the deal. A count larger than
    // the number of views simply empties the list.
    for (qint64 i = 0; i < count && !m_playedBids.isEmpty(); ++i) {
        BidItemX* view = m_playedBids.takeLast();
        if (view == m_selectedBid)
            m_selectedBid = nullptr;
        delete view;
    }
}

void LessonTable::tagPlayedBid(BidItemX* view) {
    // Gives back the tag that selection replaced: its index for a call on the felt, the bid's own
    // tag for one in the box, where indexOf gives -1.
    const qsizetype played = m_playedBids.indexOf(view);
    setTagOf(view, played < 0 ? int(BiddingRules::bidTag(*view->bid())) : kFirstPlayedBidTag + int(played));
}

void LessonTable::selectBid(BidItemX* view) {
    if (!view || view == m_selectedBid)
        return;
    if (m_selectedBid)
        unSelectBid(m_selectedBid);
    // Set before sortFelt, which leaves the selected call out when it raises the centre. The tag
    // must be in place by then too, as the sort goes by it.
    m_selectedBid = view;
    setTagOf(view, kSelectedBidTag);
    view->setZValue(m_playedBids.contains(view) ? view->zValue() : 1);
    sortFelt();
    view->zoomIn();
}

void LessonTable::unSelectBid(BidItemX* view) {
    if (!view)
        return;
    tagPlayedBid(view);
    const float b = getBidSize();
    // zoomOut has to be told the resting size, which differs: a square on the felt, the box's own
    // size for that call in the box.
    const bool played = m_playedBids.contains(view);
    view->zoomOut(played ? QSizeF(b, b) : LessonGeometry::boxBidSize(*view->bid(), tableRect().size(), b));
    if (!played)
        view->setZValue(0);
    sortFelt();
    m_selectedBid = nullptr;
}

// The first touch selects a call and zooms it; a second touch on the same call gives it as the
// answer. The hook returns true for a wrong answer, which puts the call back; without a hook it
// stays selected.
void LessonTable::bidTouched(BidItemX* view) {
    if (!view)
        return;
    if (view != m_selectedBid) {
        selectBid(view);
        return;
    }
    const bool wrong = m_hooks.answerBid ? m_hooks.answerBid(*view->bid()) : false;
    // The lesson may have reset the table meanwhile.
    if (wrong && m_selectedBid == view)
        unSelectBid(view);
}

// ---- Play ----

void LessonTable::startCards(bool animated) {
    if (!m_center)
        return;
    const QList<BidItemX*> leaving = m_playedBids;
    // The calls are faded or hidden but not deleted: they stay in m_playedBids, and
    // updatePlayedBidsPositions shows them again if the auction is back.
    if (animated && !replaying()) {
        for (BidItemX* view : leaving) {
            auto* fade = new QVariantAnimation(view);
            fade->setStartValue(view->opacity());
            fade->setEndValue(0.0);
            fade->setDuration(int(LessonGeometry::bidDuration(speed()) * 1000));
            connect(fade, &QVariantAnimation::valueChanged, view,
                    [view](const QVariant& value) { view->setOpacity(value.toReal()); });
            connect(fade, &QVariantAnimation::finished, view, [view] { view->setVisible(false); });
            fade->start(QAbstractAnimation::DeleteWhenStopped);
        }
    } else {
        for (BidItemX* view : leaving)
            view->setVisible(false);
    }
    m_center->unfocusAllPlayer(true);
    m_center->hideBids();
    m_center->updateWonLostTrickLabels(true);
    m_center->setInvertDead(false);
    m_center->hideMessage();
    QPointer<LessonTable> self(this);
    m_center->updateLabelsToFrame(toScene(tableRect()), animated && !replaying(), [self] {
        if (self)
            self->placeChapterLabel();
    });
    if (!replaying())
        relayHands(animated);
}

void LessonTable::updateForCards() {
    if (!m_center)
        return;
    QPointer<LessonTable> self(this);
    m_center->updateLabelsToFrame(toScene(tableRect()), false, [self] {
        if (self)
            self->placeChapterLabel();
    });
    if (!replaying())
        relayHands(false);
    if (m_deal && !m_deal->isBids())
        startCards(false);
}

void LessonTable::cardPlayed(const CardPtr& card, bool animated) {
    if (!card || !m_deal || !scene())
        return;
    // A full trick stays on the table until the next card is led: the fifth card clears the four
    // before it.
    if (m_playedCards.size() >= 4)
        collectLinTrick();
    if (m_center)
        m_center->hideMessage();
    HandDisplay* from = hand(card->player());
    CardView* view = from ? from->viewForCard(*card) : nullptr;
    if (!view) {
        QVLog::warning(QStringLiteral("Card not found in hand!!!!"));
        return;
    }
    view->setVisible(true);
    view->tintWithColor(std::nullopt);
    // From here the view belongs to the trick: removeCard below only takes it out of the hand, and
    // collectLinTrick deletes it.
    m_playedCards.append(view);
    if (m_center) {
        m_center->updateWonLostTrickLabels(true);
        // The rectangle differs between auction and play, so the first card can find the centre
        // still at its old frame. This comes before the target is worked out.
        if (m_center->frame() != toScene(tableRect()))
            updateForCards();
    }
    // The tags follow the order of play, and sortFelt stacks by them.
    for (qsizetype i = 0; i < m_playedCards.size(); ++i)
        m_playedCards.at(i)->setTag(kFirstPlayedCardTag + int(i));
    sortFelt();
    from->removeCard(*card);
    view->setAngle(0);
    const LessonGeometry::Placement place =
        LessonGeometry::positionForPlayedCard(tableRect(), qint32(card->player()));
    const QPointF target = toScene(place.center);
    if (animated && !replaying()) {
        // The hand closes the gap while the card is on its way.
        relayHand(from, true);
        QVXSoundManager::sharedManager().playACard();
    }
    if (!view->frontVisible())
        view->showFront();
    if (animated && !replaying()) {
        view->animateMoveTo(target, place.angle, LessonGeometry::cardDuration(speed()), 0, playedCardScale(),
                            {});
        return;
    }
    view->setFrame(LessonGeometry::playedCardFrame(target, CardView::cardSize(), playedCardScale()));
    view->setAngle(place.angle);
}

void LessonTable::collectLinTrick() {
    qDeleteAll(m_playedCards);
    m_playedCards.clear();
    if (m_center)
        m_center->updateWonLostTrickLabels(true);
}

void LessonTable::cardsTakenBack() {
    if (!m_deal)
        return;
    qDeleteAll(m_playedCards);
    m_playedCards.clear();
    // The hands are made again from the deal, which must already have the cards back.
    for (HandDisplay* hand : m_hands) {
        const bool front = hand->cardsVisible();
        hand->createCardsForPlayer(hand->player(), hand->playerPosition(), m_table, m_deal, kPlayerID, false,
                                   !front);
    }
    // The cards of the unfinished trick go back on the table.
    const QList<CardPtr>& played = m_deal->playedCards();
    // With 14 cards played, 14 - 2 = 12, so cards 12 and 13 return to the table; with 12 the trick
    // is complete and none do.
    const qsizetype start = played.size() - played.size() % 4;
    for (qsizetype i = start; i < played.size(); ++i) {
        const CardPtr& card = played.at(i);
        auto* view = new CardView(QRectF(QPointF(), CardView::cardSize()), card, 0, false);
        view->setDelegate(this);
        view->setTag(kFirstPlayedCardTag + int(m_playedCards.size()));
        scene()->addItem(view);
        m_playedCards.append(view);
    }
    // The new views were made at the origin, so this gives them their places.
    updatePlayedCardsPosition();
    if (m_center)
        m_center->updateWonLostTrickLabels(true);
    if (!replaying())
        relayHands(false);
    sortFelt();
}

void LessonTable::updatePlayedCardsPosition() {
    for (CardView* view : std::as_const(m_playedCards)) {
        const LessonGeometry::Placement place =
            LessonGeometry::positionForPlayedCard(tableRect(), qint32(view->card()->player()));
        // A card still on its way would land where the trick lay before, over the names.
        if (view->isAnimating()) {
            view->animateMoveTo(toScene(place.center), place.angle, LessonGeometry::cardDuration(speed()), 0,
                                playedCardScale(), {});
            continue;
        }
        // Turned upright before the frame is set, then given its angle, so that the frame is
        // always applied to an unrotated card.
        view->setAngle(0);
        view->setFrame(
            LessonGeometry::playedCardFrame(toScene(place.center), CardView::cardSize(), playedCardScale()));
        view->setAngle(place.angle);
    }
}

void LessonTable::setCurrentPlayer(qint64 seat) {
    if (m_center)
        m_center->focusPlayer(seat, false, false);
}

void LessonTable::facesShown(const std::array<bool, 4>& faceUp) {
    for (HandDisplay* hand : m_hands) {
        const qint64 seat = hand->playerNumber();
        // A hand whose player is not a seat from 0 to 3 shows its backs.
        if (seat >= 0 && seat < 4 && faceUp[size_t(seat)])
            hand->showAllCardsFront();
        else
            hand->showAllCardsBack();
    }
}

void LessonTable::highlightCard(const Card& card, bool on) {
    // A card is in one hand at most, so the search ends at the first match. One already played has
    // left its hand, and nothing happens.
    for (HandDisplay* hand : m_hands) {
        CardView* view = hand->viewForCard(card);
        if (!view)
            continue;
        view->setCardHightlighted(on);
        if (!replaying()) {
            tintHighlights();
            relayHand(hand, true);
        }
        return;
    }
}

void LessonTable::highlightSuit(qint64 suit, qint64 seat, bool on) {
    HandDisplay* target = hand(seat);
    if (!target)
        return;
    for (CardView* view : target->cards())
        if (view->card() && view->card()->color() == suit)
            view->setCardHightlighted(on);
    // The marks are set even during a replay; layoutPage tints and lays the hands afterwards.
    // Otherwise one relay serves all the cards marked above.
    if (!replaying()) {
        tintHighlights();
        relayHand(target, true);
    }
}

void LessonTable::cardTouched(CardView*) {}

} // namespace qv
