/*
 * Draws the middle of a bridge table as one graphics item: seat names or the contract set into
 * gaps of a rectangular frame, with text lines and a turn marker. setDeal only stores the deal;
 * layoutTable rebuilds the four seat views from it, and the frame, the trick counts and the marker
 * are measured from the widths of those views. So layoutTable must follow a change of deal or
 * size, and setFocusPlayer must follow layoutTable, since only that call places the marker. Seats
 * are numbered 0 North, 1 East, 2 South, 3 West.
 */
#include "ui/live/QVXTVTableCenter.h"

#include "game/TableSpace.h"
#include "live/LiveTableSizes.h"
#include "platform/Localization.h"
#include "ui/kit/BidViewX.h"
#include "ui/kit/BridgeDisplay.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/UnderlinedLabel.h"
#include "ui/table/FocusView.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsTextItem>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>
#include <QTextOption>

#include <cmath>

namespace qv {

namespace {

// Clear space at both ends of a seat view in the frame line, and between the frame and the trick
// counts.
constexpr double kGap = 5;
// The message and vulnerability lines keep this far from the sides.
constexpr double kLineInset = 40;

// The alignment only shows once the item has a text width, which placeLines sets. The zero
// document margin makes boundingRect the bare text, so the heights measured there need no
// correction.
QGraphicsTextItem* orangeText(QGraphicsItem* parent, const QFont& font, Qt::Alignment alignment) {
    auto* item = new QGraphicsTextItem(parent);
    item->setFont(font);
    item->setDefaultTextColor(QVColors::orange());
    item->setTextInteractionFlags(Qt::NoTextInteraction);
    QTextOption option = item->document()->defaultTextOption();
    option.setAlignment(alignment);
    option.setWrapMode(QTextOption::WordWrap);
    item->document()->setDefaultTextOption(option);
    item->document()->setDocumentMargin(0);
    return item;
}

// Localization keys indexed by seat number; the order must match the rotations and centres in
// layoutTable.
const std::array<QString, 4> kSeatKeys{QStringLiteral("North"), QStringLiteral("East"),
                                       QStringLiteral("South"), QStringLiteral("West")};

} // namespace

QVXTVTableCenter::QVXTVTableCenter(const QSizeF& size, QGraphicsItem* parent)
    : QGraphicsObject(parent)
    , m_size(size) {
    m_centerMessage = orangeText(this, UIDefs::fontOfSize(16), Qt::AlignCenter);
    m_pointsDeclarerTeam = orangeText(this, UIDefs::fontOfSize(18), Qt::AlignLeft);
    m_pointsOtherTeam = orangeText(this, UIDefs::fontOfSize(18), Qt::AlignRight);
    m_vulLabel = orangeText(this, UIDefs::fontOfSize(14), Qt::AlignCenter);
    m_focusView = new FocusView(QSizeF(kIndicatorSize / 2, kIndicatorSize), this);
    m_focusView->setOpacity(0);
    m_focusView->hide();
    placeLines();
}

QVXTVTableCenter::~QVXTVTableCenter() = default;

// prepareGeometryChange has to come before m_size changes, because boundingRect reports m_size and
// the scene must still see the old area. The seat views stay where they are until the next
// layoutTable.
void QVXTVTableCenter::setSize(const QSizeF& size) {
    prepareGeometryChange();
    m_size = size;
    placeLines();
}

QRectF QVXTVTableCenter::boundingRect() const {
    return {QPointF(0, 0), m_size};
}

// The width before rotation, so for East and West it is the length taken up along the vertical
// side. It is 0 until layoutTable has run; seat must be 0 to 3.
double QVXTVTableCenter::seatWidth(qint64 seat) const {
    const QGraphicsProxyWidget* view = m_views[size_t(seat)];
    return view ? view->size().width() : 0;
}

// Replaces all four seat views. Each proxy owns its widget, so deleting the proxy frees both, and
// pointers got from seatView or contractClicked end here.
void QVXTVTableCenter::layoutTable() {
    m_offset = kViewH * 0.5;
    const double W = m_size.width(), H = m_size.height();
    m_markerSeat = -1;
    for (qint64 seat = 0; seat < 4; ++seat) {
        delete m_views[size_t(seat)];
        m_views[size_t(seat)] = nullptr;
        QWidget* widget = nullptr;
        // The conditional yields a temporary optional, which this reference keeps alive to the end
        // of the loop body.
        const std::optional<Contract>& contract = m_deal ? m_deal->contract() : std::nullopt;
        if (contract && contract->declarant() == seat) {
            auto* marker = new BidViewX;
            marker->resize(int(kViewH + 4), int(kViewH + 4));
            marker->displayContract(*contract);
            widget = marker;
            m_markerSeat = seat;
        } else {
            auto* label = new UnderlinedLabel;
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(Qt::AlignCenter);
            label->setAttribute(Qt::WA_TranslucentBackground);
            label->setFont(UIDefs::boldFontOfSize(20));
            const std::optional<QColor> colour =
                m_deal && m_deal->vulnerability()
                    ? BridgeDisplay::colorForPlayerOnWhiteBackground(seat, *m_deal->vulnerability())
                    : std::nullopt;
            QPalette p = label->palette();
            p.setColor(QPalette::WindowText, colour.value_or(QVColors::orange()));
            label->setPalette(p);
            label->setUnderline(m_deal && m_deal->dealer() == seat);
            label->setText(L(kSeatKeys[size_t(seat)]));
            label->adjustSize();
            widget = label;
        }
        auto* view = new QGraphicsProxyWidget(this);
        view->setWidget(widget);
        // Clicks fall through to the centre, which tells the marker's hits itself.
        view->setAcceptedMouseButtons(Qt::NoButton);
        const QSizeF s = view->size();
        static constexpr std::array<double, 4> kRotation{0, -90, 0, 90};
        const std::array<QPointF, 4> centres{
            QPointF(std::round(W / 2), H - m_offset), QPointF(W - m_offset, std::round(H / 2)),
            QPointF(std::round(W / 2), m_offset), QPointF(m_offset, std::round(H / 2))};
        // Turning about the view's own middle keeps that middle fixed, so setPos can work with the
        // unrotated size. In a 300 by 300 square North's centre is (150, 285) y up, which toItem
        // turns into (150, 15), at the top.
        view->setTransformOriginPoint(s.width() / 2, s.height() / 2);
        view->setRotation(TableSpace::toSceneAngle(kRotation[size_t(seat)]));
        view->setPos(toItem(centres[size_t(seat)]) - QPointF(s.width() / 2, s.height() / 2));
        m_views[size_t(seat)] = view;
        m_vulLabel->setPlainText(m_deal ? LiveTableSizes::vulnerabilityText(m_deal->vulnerability(),
                                                                            !m_deal->playedCards().isEmpty())
                                        : QString());
    }
    // The count texts must be set before placeLines, which measures their heights.
    updatePoints();
    placeLines();
    update();
}

// Runs again after each message change, since the message is centred by its wrapped height. The
// trick counts need South's view and wait until layoutTable has made it.
void QVXTVTableCenter::placeLines() {
    const double W = m_size.width(), H = m_size.height();
    const double width = std::max(0.0, W - 2 * kLineInset);
    m_centerMessage->setTextWidth(width);
    m_centerMessage->setPos(kLineInset, H / 2 - m_centerMessage->boundingRect().height() / 2);
    m_vulLabel->setTextWidth(width);
    m_vulLabel->setPos(kLineInset, kViewH);
    if (!m_views[2])
        return;
    const double s = seatWidth(2) / 2;
    // Each count fills the room between a side and South's view. With W 300, offset 15 and South
    // 60 wide this is 135 - 5 - 5 - 30 = 95: the declarer's count spans 20 to 115, the other 185
    // to 280.
    const double w = std::round((W - 2 * m_offset) * 0.5 - kGap - kGap - s);
    m_pointsDeclarerTeam->setTextWidth(w);
    m_pointsOtherTeam->setTextWidth(w);
    // Both counts share the top edge of the taller one, whose bottom then ends kGap above the
    // lower frame line.
    const double h =
        std::max(m_pointsDeclarerTeam->boundingRect().height(), m_pointsOtherTeam->boundingRect().height());
    m_pointsDeclarerTeam->setPos(toItem(QPointF(m_offset + kGap, m_offset + kGap + h)));
    m_pointsOtherTeam->setPos(toItem(QPointF(std::round(s + W / 2 + kGap), m_offset + kGap + h)));
}

void QVXTVTableCenter::updatePoints() {
    const LiveTableSizes::Counts counts = LiveTableSizes::trickCounts(m_deal.get());
    if (!counts.shown) {
        // Emptied as well as hidden, because a later call that brings only one count leaves the
        // other line's text as it is.
        m_pointsDeclarerTeam->setPlainText(QString());
        m_pointsOtherTeam->setPlainText(QString());
        m_pointsDeclarerTeam->hide();
        m_pointsOtherTeam->hide();
        return;
    }
    m_pointsDeclarerTeam->show();
    m_pointsOtherTeam->show();
    if (counts.declarer)
        m_pointsDeclarerTeam->setPlainText(*counts.declarer);
    if (counts.other)
        m_pointsOtherTeam->setPlainText(*counts.other);
}

void QVXTVTableCenter::setFocusPlayer(std::optional<qint64> seat) {
    m_currentFocusPlayer = seat;
    placeFocus();
    update();
}

void QVXTVTableCenter::setMessage(const std::optional<QString>& message) {
    m_centerMessage->setPlainText(message.value_or(QString()));
    placeLines();
    update();
}

// Puts the marker at the seat's right hand as the player faces the centre: left of North, above
// East, right of South, below West. A missing seat or one outside 0 to 3 hides it.
void QVXTVTableCenter::placeFocus() {
    if (!m_currentFocusPlayer || *m_currentFocusPlayer < 0 || *m_currentFocusPlayer > 3) {
        m_focusView->hide();
        m_focusView->setOpacity(0);
        return;
    }
    const qint64 seat = *m_currentFocusPlayer;
    const double W = m_size.width(), H = m_size.height(), cx = W / 2, cy = H / 2;
    const double along = kIndicatorSize / 2, across = kIndicatorSize, sz = seatWidth(seat);
    // y up: the marker's rectangle beside the seat's view, centred on the seat's line.
    QRectF up;
    switch (seat) {
    case 0:
        up = QRectF(cx - sz / 2 - kGap - along, H - m_offset - across / 2, along, across);
        break;
    case 1:
        up = QRectF(W - m_offset - across / 2, cy + sz / 2 + kGap, across, along);
        break;
    case 2:
        up = QRectF(cx + sz / 2 + kGap, m_offset - across / 2, along, across);
        break;
    default:
        up = QRectF(m_offset - across / 2, cy - sz / 2 - kGap - along, across, along);
        break;
    }
    // Without a seat view there is nothing to stand beside, so the marker is centred on the item's
    // top left corner.
    if (!m_views[size_t(seat)])
        up.moveCenter(QPointF(0, H));
    m_focusView->setSize(up.size());
    m_focusView->setPlayerPosition(seat);
    // In y up terms QRectF's bottom is the larger y, hence the upper edge on screen. For South in
    // a 300 high square, 15 - 17 + 34 = 32 becomes 268.
    const QPointF topLeft = toItem(QPointF(up.left(), up.bottom()));
    m_focusView->setPos(std::round(topLeft.x()), std::round(topLeft.y()));
    m_focusView->show();
    m_focusView->setOpacity(1);
}

// Four open corner pieces, from South's right end round by East, North and West. Each starts with
// moveTo, so the gaps stay open: a South view 60 wide in a 300 wide square leaves 115 to 185 free.
void QVXTVTableCenter::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    const double W = m_size.width(), H = m_size.height(), cx = W / 2, cy = H / 2, o = m_offset;
    std::array<double, 4> sz{};
    for (qint64 seat = 0; seat < 4; ++seat)
        sz[size_t(seat)] = seatWidth(seat);
    QPainterPath path;
    const auto segment = [&](std::initializer_list<QPointF> points) {
        bool first = true;
        for (const QPointF& p : points) {
            first ? path.moveTo(toItem(p)) : path.lineTo(toItem(p));
            first = false;
        }
    };
    segment({{cx + sz[2] / 2 + kGap, o}, {W - o, o}, {W - o, cy - sz[1] / 2 - kGap}});
    segment({{W - o, cy + sz[1] / 2 + kGap}, {W - o, H - o}, {cx + sz[0] / 2 + kGap, H - o}});
    segment({{cx - sz[0] / 2 - kGap, H - o}, {o, H - o}, {o, cy + sz[3] / 2 + kGap}});
    segment({{o, cy - sz[3] / 2 - kGap}, {o, o}, {cx - sz[2] / 2 - kGap, o}});
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(QVColors::orange(), 1));
    painter->drawPath(path);
}

// The base handler ignores the press on an item that can't be moved or selected, so accept must
// come after it; a miss stays ignored and can reach items below. The odd seats, East and West,
// give positionX true.
void QVXTVTableCenter::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    QGraphicsObject::mousePressEvent(event);
    if (m_markerSeat < 0)
        return;
    QGraphicsProxyWidget* marker = m_views[size_t(m_markerSeat)];
    if (marker && marker->mapToParent(marker->boundingRect()).boundingRect().contains(event->pos())) {
        event->accept();
        Q_EMIT contractClicked(marker, m_markerSeat % 2 == 1);
    }
}

} // namespace qv
