/*
 * Draws the middle of the card table and keeps its parts in step with the deal, the table and the
 * item's size. buildLabels measures the names into m_widths, and the gaps in the line, the marker
 * and the status dots are placed from those widths; setContract then replaces one width with that
 * of its picture. So the labels come first, the contract second and the marker last, the order
 * that setLabels(bool) keeps. The static geometry functions work with y upwards and toItem flips
 * their results. Frame moves go through animateFrame, which calls setFrame at each step and a
 * stored function at the end.
 */
#include "ui/table/TableCenterView.h"

#include "game/TableGeometry.h"
#include "game/TableSpace.h"
#include "model/BridgeHelper.h"
#include "model/Hand.h"
#include "platform/Localization.h"
#include "ui/kit/BidItemX.h"
#include "ui/kit/BridgeDisplay.h"
#include "ui/kit/ImageRegistry.h"
#include "ui/kit/PlayerSettingsSource.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/table/CenterTextItem.h"
#include "ui/table/FocusView.h"
#include "ui/table/PlayerStatusView.h"

#include <QFontMetricsF>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>

#include <algorithm>
#include <iterator>
#include <utility>

namespace qv {

namespace {

constexpr float S = TableCenterView::kShadowOffset;
constexpr float T = TableCenterView::kThickness;
constexpr int M = TableCenterView::kMargin;
constexpr float LH = TableCenterView::kFontSize + 10; // label height
// The trick in the middle keeps out of the band that the labels and the trick counts (20 high, at
// S + 4 from the bottom) take.
static_assert(T / 2 + S + LH / 2 <= TableGeometry::kCentreBand && S + 4 + 20 <= TableGeometry::kCentreBand);
// Indexed by position (0 top, 1 right, 2 bottom, 3 left), the same order as m_widths and
// m_playerViews. Reordering it would make the tag getters return the wrong side.
constexpr int kLabelTags[4] = {TableCenterView::kTopLabelTag, TableCenterView::kRightLabelTag,
                               TableCenterView::kBottomLabelTag, TableCenterView::kLeftLabelTag};
const QSizeF kMarkerSize(13, 26);

// The labels' own tags are above 600 too; they are never the owner's bids.
bool isBidTag(int tag) {
    return tag >= TableCenterView::kFirstBidTag &&
           std::find(std::begin(kLabelTags), std::end(kLabelTags), tag) == std::end(kLabelTags);
}

bool isCollectTag(int tag) {
    return tag == TableCenterView::kCornerCollectTag || tag == TableCenterView::kMiddleCollectTag;
}

} // namespace

TableCenterView::TableCenterView(const QRectF& frame, TablePtr table, qint64 playerID, bool invertDead,
                                 DealPtr deal, bool displayStatus, bool isViewer, QGraphicsItem* parent)
    : QGraphicsObject(parent)
    , m_deal(std::move(deal))
    , m_table(std::move(table))
    , m_playerID(playerID)
    , m_invertDead(invertDead)
    , m_displayStatus(displayStatus)
    , m_isViewer(isViewer)
    , m_size(frame.size()) {
    setPos(frame.topLeft());
    // Slot 0 of an item's data holds its tag, here and on the children; childWithTag, hideBids and
    // layoutExtras tell children apart by it.
    setData(0, kCenterTag);
    setAcceptedMouseButtons(Qt::LeftButton);

    // These children last as long as the view, while the labels are deleted and rebuilt. They must
    // exist before buildLabels runs, because it sets the rectangle of m_focusLabels.
    m_indicator = new FocusView(QSizeF(50, 50), this);
    m_focusLabels = new QGraphicsRectItem(this);
    m_focusLabels->setPen(Qt::NoPen);
    m_focusLabels->setBrush(Qt::NoBrush);
    m_message = new CenterTextItem(this);
    m_message->setFont(UIDefs::fontOfSize(18));
    m_message->setTextColor(QColor(Qt::white));
    m_message->setWordWrap(true);
    m_message->setVisible(false);

    buildLabels();
    if (m_deal && m_deal->contract())
        setContract(*m_deal->contract(), false);
    m_indicator->setOpacity(0);
    // Above the children left at the default 0, so labels rebuilt later do not cover the marker,
    // nor the marker the message.
    m_indicator->setZValue(1);
    m_message->setZValue(2);
    layoutExtras();
}

TableCenterView::~TableCenterView() = default;

// --- Geometry ---

QRectF TableCenterView::labelFrame(int position, const QSizeF& size, int width) {
    // Puts the label's centre half the line's thickness inside the line. In a 400 by 400 centre a
    // top label 100 wide gets (150, 364.5, 100, 28): its centre is at 378.5 and the line at 380.
    // The side frames are given unturned too, so width means the length of the text at every
    // position; buildLabels turns the item afterwards.
    const qreal W = size.width();
    const qreal H = size.height();
    const int half = width / 2;
    switch (position) {
    case 0:
        return {W / 2 - half, H - T / 2 - LH / 2 - S, qreal(width), LH};
    case 1:
        return {W - T / 2 - half - S, H / 2 - LH / 2, qreal(width), LH};
    case 2:
        return {W / 2 - half, T / 2 + S - LH / 2, qreal(width), LH};
    case 3:
        return {T / 2 - half + S, H / 2 - LH / 2, qreal(width), LH};
    default:
        return {};
    }
}

std::array<QPolygonF, 4> TableCenterView::traitPolylines(const QSizeF& size, const Widths& w, int D) {
    // One polyline for each corner, running from the gap of one label to the gap of the next. D
    // widens a gap on the side where the status dot stands: right of the top and bottom labels,
    // below the right one, above the left one. With W 400, a bottom label 100 wide and D 14, the
    // bottom line stops at 145 and starts again at 269. Move a dot in statusDotOrigin and D must
    // change sides here.
    const qreal W = size.width();
    const qreal H = size.height();
    const qreal top = w[0], right = w[1], bottom = w[2], left = w[3];
    return {QPolygonF{{S, (H - left) / 2 - M}, {S, S}, {(W - bottom) / 2 - M, S}},
            QPolygonF{{(W + bottom) / 2 + M + D, S}, {W - S, S}, {W - S, (H - right) / 2 - M - D}},
            QPolygonF{{W - S, (H + right) / 2 + M}, {W - S, H - S}, {(W + top) / 2 + M + D, H - S}},
            QPolygonF{{(W - top) / 2 - M, H - S}, {S, H - S}, {S, (H + left) / 2 + M + D}}};
}

TableCenterView::Placement TableCenterView::markerPlacement(qint64 p, const QSizeF& size, const Widths& w,
                                                            int D) {
    // The marker stands beside the label, at the end away from the status dot, except at the
    // bottom: there both are on the right, so D pushes the marker past the dot. The widths must be
    // those of the labels or contract now shown, or the marker lands on the text.
    const qreal W = size.width();
    const qreal H = size.height();
    const int across = int(kMarkerSize.width() * 0.5 * 0.95); // 6
    const int along = int(kMarkerSize.height() * 0.5 * 0.95); // 12
    switch (p) {
    case 0:
        return {{(W - w[0]) / 2 - M - across, H - S}, 0};
    case 1:
        return {{W - S, (H + w[1]) / 2 + along - 2}, -90};
    case 2:
        return {{(W + w[2]) / 2 + M + across + D, S}, 180};
    case 3:
        return {{S, (H - w[3]) / 2 - along + 2}, 90};
    default:
        return {{0, 0}, 0};
    }
}

TableCenterView::Placement TableCenterView::contractPlacement(int position, const QSizeF& size) {
    const qreal W = size.width();
    const qreal H = size.height();
    switch (position) {
    case 0:
        return {{W / 2, H - S}, 0};
    case 1:
        return {{W - S, H / 2}, -90};
    case 2:
        return {{W / 2, S}, 0};
    default:
        return {{S, H / 2}, 90};
    }
}

QPointF TableCenterView::statusDotOrigin(int position, const QPointF& c, int width) {
    // The 12 by 12 dot starts 2 beyond the label's end, which together make the 14 of kDotSpace.
    // For a bottom label 100 wide centred on x 200 it spans 252 to 264, within the gap that
    // traitPolylines leaves up to 269.
    const int half = width / 2;
    switch (position) {
    case 0:
    case 2:
        return {c.x() + half + 2, c.y() - 6};
    case 1:
        return {c.x() - 6, c.y() - half - 14};
    default:
        return {c.x() - 6, c.y() + half + 2};
    }
}

QRectF TableCenterView::collectFrame(bool centred, const QSizeF& size) {
    // The prompt is a square a fifth of the width. In a 400 by 400 centre its side is 80; in the
    // corner it runs from 280 to 360 on both axes, 20 clear of the line at 380. As y points up,
    // that is the upper right corner.
    const float W = float(size.width());
    const float H = float(size.height());
    const float s = 0.2f * W;
    if (centred)
        return {W / 2 - s / 2, W / 2 - s / 2, s, s};
    return {W - S - s - 0.05f * W, H - S - s - 0.05f * W, s, s};
}

QString TableCenterView::cutLabel(const QString& text, qreal width) {
    // A width of exactly 330 still takes the short limit. A text of 16 units is then cut to 15, or
    // to 14 when the 15th is the first half of a surrogate pair, whose second half would be lost.
    const int limit = width > 330 ? 32 : 16;
    if (text.size() < limit)
        return text;
    qsizetype keep = limit - 1;
    if (text.at(keep - 1).isHighSurrogate())
        --keep;
    return text.left(keep);
}

QRectF TableCenterView::toItem(const QRectF& yUp) const {
    return TableSpace::toScene(yUp, m_size.height());
}

QPointF TableCenterView::toItem(const QPointF& yUp) const {
    return TableSpace::toScene(yUp, m_size.height());
}

// --- Labels ---

QGraphicsItem* TableCenterView::childWithTag(int tag) const {
    for (QGraphicsItem* child : childItems())
        if (child->data(0).toInt() == tag)
            return child;
    return nullptr;
}

void TableCenterView::removePlayerViews() {
    // The slots are cleared because buildLabels and setContract fill them again. A slot may hold
    // the contract's picture while the label it covers is still a child, so the labels are also
    // looked up by tag. Deleting a child takes it off its parent's list, which ends the inner
    // loop.
    for (QGraphicsItem*& view : m_playerViews) {
        delete view;
        view = nullptr;
    }
    // Labels the contract picture stood in for.
    for (int tag : kLabelTags)
        while (QGraphicsItem* label = childWithTag(tag))
            delete label;
}

QString TableCenterView::labelText(int position) const {
    if (!m_table)
        return {};
    const QString name =
        m_table->stringForPlayer(position, m_playerID, m_invertDead).value_or(QString()).toUpper();
    // The bottom label alone carries the point count, and only while the bidding is on, as in
    // "ANNA - 12 HCP". The hand is that of the seat m_playerID holds, and with no such seat or
    // hand the plain name is kept.
    if (position != 2 || !m_deal || m_deal->bidsFinished() || !m_displayPoints)
        return name;
    const qint64 seat = m_table->playerForPlayerID(m_playerID);
    const HandPtr hand = seat >= 0 && seat <= 3 ? m_deal->playerCards(seat) : nullptr;
    if (!hand)
        return name;
    return Localization::format(QStringLiteral("%@ - %i %@"),
                                {name, hand->PHNum(), qv::L(QStringLiteral("HCP"))});
}

void TableCenterView::setLabels() {
    // Lays plain names without the contract or the marker; setLabels(bool) puts those back as
    // well.
    buildLabels();
}

void TableCenterView::buildLabels() {
    // Rebuilds from nothing: the old views go first, and the counter pointers are reset so that
    // none is left pointing at a deleted item.
    removePlayerViews();
    delete m_wonTricks;
    delete m_lostTricks;
    m_wonTricks = m_lostTricks = nullptr;
    qDeleteAll(m_playerStatus);
    m_playerStatus.clear();

    const QFont regular = UIDefs::fontOfSize(kFontSize);
    const QFont bold = UIDefs::boldFontOfSize(kFontSize);
    const QChar vulnerability = m_deal ? m_deal->vulnerability() : QChar(u' ');
    const qint64 dealerSeat = m_deal ? BridgeHelper::playerForLetter(m_deal->dealer()) : -1;
    // Stays -1 without a deal, a table or a valid dealer; no position equals it, so no label is
    // underlined.
    const qint64 dealerPosition = dealerSeat >= 0 && dealerSeat <= 3 && m_table
                                      ? m_table->positionForPlayer(dealerSeat, m_playerID, m_invertDead)
                                      : -1;
    const QSizeF size = m_size;

    std::array<CenterTextItem*, 4> labels{};
    for (int position = 0; position < 4; ++position) {
        const QString text = cutLabel(labelText(position), size.width());
        const qint64 seat = m_table ? m_table->playerAtPosition(position, m_playerID, m_invertDead) : -1;
        // Chosen before the text is measured: a vulnerable side is set in bold, which can be
        // wider, and the gap must fit the font really used.
        const QFont font = BridgeHelper::isvulnerable(seat, vulnerability) ? bold : regular;
        // Sized to the name it holds: the gap narrows to the contract's picture only once the
        // picture stands in for the label.
        const int width = text.isEmpty() ? 15 : int(QFontMetricsF(font).horizontalAdvance(text) + 15);
        // Read later by paint, focusPlayer and placeStatusDot. A text 84.6 long gives 99, and an
        // empty name still keeps a gap of 15.
        m_widths[size_t(position)] = width;

        auto* label = new CenterTextItem(this);
        label->setText(text);
        label->setFont(font);
        label->setTextColor(BridgeDisplay::colorForPlayerOnGreenBackground(seat, vulnerability));
        label->setTag(kLabelTags[position]);
        label->setFrame(toItem(labelFrame(position, size, width)));
        label->setRotation(TableSpace::toSceneAngle(position == 1 ? -90 : position == 3 ? 90 : 0));
        label->setUnderline(position == dealerPosition);
        labels[size_t(position)] = label;
        m_playerViews[size_t(position)] = label;
    }

    const QFont counterFont = UIDefs::fontOfSize(18);
    m_wonTricks = new CenterTextItem(this);
    m_wonTricks->setFrame(toItem(QRectF(S + 4, S + 4, size.width() / 2, 20)));
    m_wonTricks->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_lostTricks = new CenterTextItem(this);
    m_lostTricks->setFrame(
        toItem(QRectF(size.height() - size.width() / 2 - S - 4, S + 4, size.width() / 2, 20)));
    m_lostTricks->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (CenterTextItem* counter : {m_wonTricks, m_lostTricks}) {
        counter->setFont(counterFont);
        counter->setTextColor(QVColors::orange());
    }
    // Both functions return early when the counters are null, so they are called after the two
    // items are made. A viewer gets the step last asked for, so a rebuild does not lose it.
    if (m_isViewer)
        updateWonLostTrickLabelsForViewerAtStep(m_viewerStep);
    else
        updateWonLostTrickLabels(false);

    if (m_displayStatus) {
        for (int position = 0; position < 4; ++position) {
            auto* dot = new PlayerStatusView(this);
            const qint64 seat = m_table ? m_table->playerAtPosition(position, m_playerID, m_invertDead) : -1;
            const GamePlayerPtr player = m_table && seat >= 0 ? m_table->getPlayer(seat) : nullptr;
            dot->setStatus(player ? player->playerStatus() : -1);
            // Appended before it is placed, since placeStatusDot ignores a position the list does
            // not hold yet.
            m_playerStatus << dot;
            placeStatusDot(position);
        }
    }
    m_focusLabels->setRect(toItem(QRectF(S + 4, S + 4, size.width() - 2 * S - 8, 20)));
    update();
}

void TableCenterView::setLabels(bool animated) {
    // buildLabels resets the widths to those of the names, so the contract must be set after it
    // and the marker placed after both. The marker is put back without a move, and not at all when
    // no position is highlighted.
    removePlayerViews();
    buildLabels();
    if (m_deal && m_deal->contract())
        setContract(*m_deal->contract(), animated);
    update();
    if (m_highlightedPosition != -1)
        focusPlayer(m_highlightedPosition, m_userCanPlay, false);
}

void TableCenterView::setContract(const Contract& contract, bool) {
    if (!m_table)
        return;
    // The picture goes to the declarer's place on the screen, which depends on who is looking and
    // on m_invertDead. Outside 0 to 3 the names stay as they are.
    const qint64 position = m_table->positionForPlayer(contract.declarant(), m_playerID, m_invertDead);
    if (position < 0 || position > 3)
        return;
    auto* picture = new BidItemX(QSizeF(kContractSize, kContractSize), this);
    picture->setFlat(true);
    picture->displayContract(contract);
    const Placement place = contractPlacement(int(position), m_size);
    picture->setCenter(toItem(place.center));
    // Upright at every seat, like the calls: a turned level and strain is hard to read.
    QGraphicsItem*& slot = m_playerViews[size_t(position)];
    // The label is hidden rather than deleted, so its tag getter still finds it; removePlayerViews
    // deletes it later.
    if (slot)
        slot->setOpacity(0);
    // The gap shrinks from the name's width to 40, so the dot is placed again afterwards and the
    // lines are repainted.
    m_widths[size_t(position)] = int(kContractSize);
    slot = picture;
    placeStatusDot(int(position));
    update();
}

void TableCenterView::placeStatusDot(int position) {
    // Without displayed statuses the list is empty and this does nothing.
    if (position < 0 || position >= m_playerStatus.size())
        return;
    const int width = m_widths[size_t(position)];
    const QPointF centre = labelFrame(position, m_size, width).center();
    const QPointF origin = statusDotOrigin(position, centre, width);
    m_playerStatus.at(position)->setPos(toItem(QRectF(origin, QSizeF(12, 12))).topLeft());
}

// --- Marker ---

double TableCenterView::focusDuration() const {
    // A higher speed shortens the move: 0.5, also used when no settings are installed, gives 0.2
    // s, and 1 gives 0.1 s.
    const auto settings = PlayerSettingsSource::installed();
    const double speed = settings ? settings->animationSpeed() : 0.5;
    return 0.2 * (1.5 - speed);
}

void TableCenterView::focusPlayer(qint64 position, bool userCanPlay, bool animated, Completion completion) {
    // Kept in the member because finishFocus reads it when the move ends, and setLabels(bool)
    // passes it again after a rebuild.
    m_userCanPlay = userCanPlay;
    if (!m_displayTrait) {
        m_indicator->setVisible(false);
        return;
    }
    m_indicator->setPlayerPosition(position);
    Placement target;
    if (position >= 0 && position <= 3) {
        m_indicator->setSize(kMarkerSize);
        target = markerPlacement(position, m_size, m_widths, dotSpace());
    }
    const QPointF centre = toItem(target.center);
    const qreal angle = TableSpace::toSceneAngle(target.angle);
    if (m_indicator->opacity() == 0)
        m_indicator->setCenter(centre);
    m_indicator->setRotation(0);
    // focusPlayer and unfocusAllPlayer share this animation pointer, so a fade and a move never
    // both drive the opacity. The animations delete themselves when stopped, and the QPointer then
    // turns null.
    if (m_focusAnimation)
        m_focusAnimation->stop();
    // Position -1 means no current player: the marker goes transparent instead of being moved to a
    // seat.
    const qreal endAlpha = position == -1 ? 0.0 : 1.0;
    if (animated) {
        // The marker jumps to its new place at once; what is animated is its turn and its opacity.
        // Starting from the present opacity avoids a flash: from 0.4 to 1, half way gives 0.7.
        m_indicator->setCenter(centre);
        const qreal startAlpha = m_indicator->opacity();
        auto* move = new QVariantAnimation(this);
        move->setDuration(int(focusDuration() * 1000));
        move->setStartValue(0.0);
        move->setEndValue(1.0);
        connect(move, &QVariantAnimation::valueChanged, this, [=, this](const QVariant& v) {
            const qreal t = v.toReal();
            m_indicator->setRotation(angle * t);
            m_indicator->setOpacity(startAlpha + (endAlpha - startAlpha) * t);
        });
        connect(move, &QVariantAnimation::finished, this,
                [this, position, completion] { finishFocus(position, completion); });
        m_focusAnimation = move;
        move->start(QAbstractAnimation::DeleteWhenStopped);
    } else {
        m_indicator->setCenter(centre);
        m_indicator->setRotation(angle);
        m_indicator->setOpacity(endAlpha);
        finishFocus(position, completion);
    }
    // An animated move records the position as it starts, so a label rebuild during the move
    // already places the marker at the new seat.
    m_highlightedPosition = position;
}

void TableCenterView::finishFocus(qint64 position, Completion completion) {
    // The marker blinks when it is the user's turn to play. Otherwise the blink is stopped first
    // and the opacity set after it, so the marker rests fully shown or fully hidden.
    if (m_userCanPlay) {
        blinkTrait();
    } else {
        stopBlink();
        m_indicator->setOpacity(position == -1 ? 0.0 : 1.0);
    }
    if (completion)
        completion();
    update();
}

void TableCenterView::unfocusAllPlayer(bool animated) {
    m_userCanPlay = false;
    m_indicator->stopBlink();
    if (m_focusAnimation)
        m_focusAnimation->stop();
    if (animated && m_fadeDuration > 0 && m_indicator->opacity() > 0) {
        auto* fade = new QVariantAnimation(this);
        fade->setDuration(m_fadeDuration);
        fade->setStartValue(m_indicator->opacity());
        fade->setEndValue(0.0);
        connect(fade, &QVariantAnimation::valueChanged, this,
                [this](const QVariant& v) { m_indicator->setOpacity(v.toReal()); });
        m_focusAnimation = fade;
        fade->start(QAbstractAnimation::DeleteWhenStopped);
    } else {
        m_indicator->setOpacity(0);
    }
    // Cleared at once, not when the fade ends, so a setLabels(bool) in the meantime does not bring
    // the marker back.
    m_highlightedPosition = -1;
    update();
}

void TableCenterView::blinkTrait() {
    const auto settings = PlayerSettingsSource::installed();
    // Without installed settings the marker blinks; only a player's setting turns it off.
    if (!settings || settings->playerBlink())
        m_indicator->blink();
    else
        m_indicator->stopBlink();
}

void TableCenterView::stopBlink() {
    if (m_indicator->flashing())
        m_indicator->stopBlink();
}

// --- Counters ---

void TableCenterView::updateWonLostTrickLabels(bool) {
    if (!m_wonTricks || !m_lostTricks)
        return;
    // The counters wait for the first card after the bidding.
    const bool shown =
        m_deal && m_deal->bidsFinished() && !m_deal->isBidsorEndBids() && !m_deal->playedCards().isEmpty();
    m_wonTricks->setVisible(shown);
    m_lostTricks->setVisible(shown);
    if (!shown)
        return;
    // Even seats are North-South. The left counter belongs to the declaring side and the right one
    // to the defenders, so the names swap with the declarer.
    const bool nsDeclares = m_deal->declarant() % 2 == 0;
    const QString ns = qv::L(QStringLiteral("NS"));
    const QString ew = qv::L(QStringLiteral("EW"));
    m_wonTricks->setText(Localization::format(
        QStringLiteral("%@:%@"), {nsDeclares ? ns : ew, m_deal->numberOfWonTrickBydeclaringTeamAsString()}));
    m_lostTricks->setText(Localization::format(
        QStringLiteral("%@:%@"), {nsDeclares ? ew : ns, m_deal->numberOfWonTrickByOtherTeamAsString()}));
}

void TableCenterView::updateWonLostTrickLabelsForViewerAtStep(qint32 s) {
    // Kept for the labels laid again later, as when the window is resized.
    m_viewerStep = s;
    if (!m_wonTricks || !m_lostTricks)
        return;
    const qint64 g = m_deal ? m_deal->numberOfFinishedTrick() : 0;
    // Step s shows the count after trick s, one step past the finished tricks being allowed.
    // Refusing 0 for both g and s keeps the turns g - 1 and s - 1 below from becoming -1.
    const bool shown = m_deal && m_deal->contract() && g != 0 && s != 0 && s - 1 <= g;
    m_wonTricks->setVisible(shown);
    m_lostTricks->setVisible(shown);
    if (!shown)
        return;
    const Contract& contract = *m_deal->contract();
    qint64 d = 0;
    qint64 o = 0;
    // The step after the last finished trick shows the outcome of a claim: the tricks won so far
    // plus the remaining ones, shared out between the sides.
    if (s == g + 1 && m_deal->claimed()) {
        d = m_deal->trickNumberFordeclatingTeamAtTurn(g - 1);
        o = m_deal->trickNumberForOtherTeamAtTurn(g - 1);
        // As s is g + 1 here, this is 13 - g, the tricks not played. With 8 finished, s is 9 and r
        // is 5; a claim of 3 by the declaring side adds 3 to d and 2 to o. A k of -1 gives all 5
        // to the claiming side.
        const qint64 r = 14 - s;
        const qint64 k = m_deal->numClaimedTrick();
        const qint64 claimer = m_deal->playerThatClaimed();
        const qint64 declarer = contract.declarant();
        // A claim by the declarer's partner counts for the declaring side too.
        const bool declaringClaims = claimer == declarer || claimer == Table::partnerForPlayer(declarer);
        const qint64 toClaimer = k == -1 ? r : k;
        const qint64 toOther = k == -1 ? 0 : r - k;
        d += declaringClaims ? toClaimer : toOther;
        o += declaringClaims ? toOther : toClaimer;
    } else {
        d = m_deal->trickNumberFordeclatingTeamAtTurn(s - 1);
        o = m_deal->trickNumberForOtherTeamAtTurn(s - 1);
    }
    const bool nsDeclares = m_deal->declarant() % 2 == 0;
    const QString ns = qv::L(QStringLiteral("NS"));
    const QString ew = qv::L(QStringLiteral("EW"));
    m_wonTricks->setText(Localization::format(QStringLiteral("%@:%d/%li"),
                                              {nsDeclares ? ns : ew, d, contract.requiredTrickNumber()}));
    m_lostTricks->setText(Localization::format(QStringLiteral("%@:%i"), {nsDeclares ? ew : ns, o}));
}

// --- Message ---

void TableCenterView::showMessage(const QString& text) {
    m_message->setText(text);
    m_message->setVisible(true);
    // The height of the message's frame comes from its text, so the layout follows the change of
    // text.
    layoutExtras();
}

void TableCenterView::hideMessage() {
    // The text is kept: getMessage still returns it and addMessage would append to it.
    m_message->setVisible(false);
}

void TableCenterView::addMessage(const QString& text) {
    m_message->setText(m_message->text() + text);
    layoutExtras();
}

void TableCenterView::clearMessage() {
    m_message->setText(QString());
}

QString TableCenterView::getMessage() const {
    return m_message->text();
}

// --- Collect-trick prompt ---

QList<QGraphicsItem*> TableCenterView::collectPictures() const {
    QList<QGraphicsItem*> pictures;
    for (QGraphicsItem* child : childItems())
        if (isCollectTag(child->data(0).toInt()))
            pictures << child;
    return pictures;
}

void TableCenterView::showCollectionRequired(bool centred) {
    const QRectF frame = toItem(collectFrame(centred, m_size));
    auto* picture =
        new QGraphicsPixmapItem(ImageRegistry::named(QStringLiteral("mouse"), frame.size()), this);
    // The tag records which of the two places was asked for, so layoutExtras can compute the frame
    // again at another size.
    picture->setData(0, centred ? kMiddleCollectTag : kCornerCollectTag);
    picture->setPos(frame.topLeft());
    picture->setTransformationMode(Qt::SmoothTransformation);
    // A press on the picture goes through to the view beneath, which emits tableCenterTouched.
    picture->setAcceptedMouseButtons(Qt::NoButton);
    picture->setZValue(1);
    m_collectionVisible = true;
}

void TableCenterView::hideCollectionRequired() {
    // Every prompt goes: a second show left one behind otherwise.
    qDeleteAll(collectPictures());
    m_collectionVisible = false;
}

// --- Owner's bids ---

void TableCenterView::hideBids() {
    for (QGraphicsItem* child : childItems()) {
        if (!isBidTag(child->data(0).toInt()))
            continue;
        child->setVisible(false);
        // The cast gives null for a bid item of another type; such an item is just shown or
        // hidden.
        if (auto* bid = qobject_cast<BidItemX*>(child->toGraphicsObject()))
            bid->setLinHidden(true);
    }
}

void TableCenterView::showBids() {
    for (QGraphicsItem* child : childItems()) {
        if (!isBidTag(child->data(0).toInt()))
            continue;
        child->setVisible(true);
        if (auto* bid = qobject_cast<BidItemX*>(child->toGraphicsObject()))
            bid->setLinHidden(false);
    }
    // The counters give way to the bids. hideBids does not bring them back; the next counter
    // update does.
    if (m_wonTricks)
        m_wonTricks->setVisible(false);
    if (m_lostTricks)
        m_lostTricks->setVisible(false);
}

void TableCenterView::removeBids() {
    QList<QGraphicsItem*> doomed;
    for (QGraphicsItem* child : childItems()) {
        const int tag = child->data(0).toInt();
        // Tag 11 goes with the bids here, though hideBids and showBids leave it alone. The items
        // are gathered first and deleted once the walk over the children is done.
        if (isBidTag(tag) || tag == 11)
            doomed << child;
    }
    qDeleteAll(doomed);
}

void TableCenterView::setPlayerState(qint32, qint32) {}

// --- Frame ---

void TableCenterView::setFrame(const QRectF& frame) {
    if (frame.size() != m_size) {
        // Must come before m_size changes, because boundingRect is computed from it and the scene
        // would otherwise keep a stale area.
        prepareGeometryChange();
        m_size = frame.size();
    }
    setPos(frame.topLeft());
    layoutExtras();
}

void TableCenterView::layoutExtras() {
    // Runs at each step of a frame move and covers the prompt, the message and the focus band. The
    // names, counters and marker are not touched; setLabels(bool) lays those for the new size.
    for (QGraphicsItem* child : childItems()) {
        const int tag = child->data(0).toInt();
        if (!isCollectTag(tag))
            continue;
        const QRectF frame = toItem(collectFrame(tag == kMiddleCollectTag, m_size));
        child->setPos(frame.topLeft());
        if (auto* picture = dynamic_cast<QGraphicsPixmapItem*>(child))
            picture->setPixmap(ImageRegistry::named(QStringLiteral("mouse"), frame.size()));
    }
    // Leaves 38 free on each side, and never goes negative in a very small centre. The 10000 below
    // is just room for the wrapped text to grow downwards.
    const qreal width = qMax<qreal>(0, m_size.width() - 76);
    const QRectF used =
        QFontMetricsF(m_message->font())
            .boundingRect(QRectF(0, 0, width, 10000), Qt::AlignCenter | Qt::TextWordWrap, m_message->text());
    const qreal height = qMax<qreal>(used.height(), 22);
    // Centred vertically, so the frame is the same with y up or down and needs no toItem. In a 400
    // by 400 centre a message of the least height gets (38, 189, 324, 22).
    m_message->setFrame(QRectF(38, m_size.height() / 2 - height / 2, width, height));
    m_focusLabels->setRect(toItem(QRectF(S + 4, S + 4, m_size.width() - 2 * S - 8, 20)));
}

void TableCenterView::animateFrame(const QRectF& target, int ms, std::function<void()> done) {
    // Stopping an animation before its end emits no finished signal, which is why the function to
    // run is kept in m_frameDone. It is swapped out before the call, so it cannot run twice even
    // if it starts another move.
    if (m_frameAnimation)
        m_frameAnimation->stop();
    // A move cut short by a new one still ends as it would have: its labels, its caller's completion.
    if (std::function<void()> pending = std::exchange(m_frameDone, nullptr))
        pending();
    // done must hold a function, as it is called here without a test.
    if (ms <= 0) {
        setFrame(target);
        done();
        return;
    }
    auto* move = new QVariantAnimation(this);
    move->setDuration(ms);
    // The present frame, so a move that replaces another goes on from where that one stopped.
    move->setStartValue(frame());
    move->setEndValue(target);
    connect(move, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { setFrame(v.toRectF()); });
    m_frameDone = std::move(done);
    connect(move, &QVariantAnimation::finished, this, [this] {
        if (std::function<void()> finished = std::exchange(m_frameDone, nullptr))
            finished();
    });
    m_frameAnimation = move;
    move->start(QAbstractAnimation::DeleteWhenStopped);
}

void TableCenterView::updateLabelsToFrame(const QRectF& target, bool animated, Completion completion) {
    // The names go before the move and come back at its end, laid for the final size; m_widths is
    // kept, so the gaps stay open meanwhile.
    removePlayerViews();
    // Clears the highlighted position, so setLabels at the end shows no marker unless focusPlayer
    // was called during the move.
    unfocusAllPlayer(true);
    animateFrame(target, animated ? m_fadeDuration : 0, [this, animated, completion] {
        layoutExtras();
        setLabels(animated);
        // Run from the event loop, after the rebuild has returned, and dropped if the view is
        // destroyed first.
        if (completion)
            QTimer::singleShot(0, this, completion);
    });
}

void TableCenterView::updateToFrame(const QRectF& target) {
    // The names are not rebuilt here; a caller that wants them laid for the new size calls
    // setLabels(bool).
    animateFrame(target, m_fadeDuration, [this] { layoutExtras(); });
}

// --- Drawing and clicks ---

void TableCenterView::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->setRenderHint(QPainter::Antialiasing);
    // Flat caps end the line exactly at the computed gap, and the mitre keeps the corners sharp.
    painter->setPen(QPen(QVColors::orange(), T, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter->setBrush(Qt::NoBrush);
    // Uses the same widths and dot space as the marker, so the gaps match it. Code that changes
    // m_widths must call update().
    for (const QPolygonF& line : traitPolylines(m_size, m_widths, dotSpace())) {
        QPolygonF converted;
        for (const QPointF& point : line)
            converted << toItem(point);
        painter->drawPolyline(converted);
    }
}

void TableCenterView::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    // Only left presses arrive, as set in the constructor. Accepting the event keeps it from the
    // items below.
    event->accept();
    Q_EMIT tableCenterTouched();
}

} // namespace qv
