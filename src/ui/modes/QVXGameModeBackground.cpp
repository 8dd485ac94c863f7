/*
 * Paints a mode's card as stacked rounded shapes and runs the stored handler on a left press. A
 * darkened copy of the card goes down first; the raised copy, kEdge shorter, then covers all of it
 * but a strip along the bottom. A new colour schedules a repaint, while the handler is read at the
 * press.
 */
#include "ui/modes/QVXGameModeBackground.h"

#include "ui/kit/ColorBlend.h"
#include "ui/kit/DropShadow.h"
#include "ui/kit/QVColors.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace qv {

namespace {

QPainterPath rounded(const QRectF& r, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

// Square on the left, rounded on the right.
QPainterPath rightPanel(const QRectF& r, qreal radius) {
    QPainterPath path = rounded(r, radius);
    // Winding fill joins the square strip and the rounded shape it overlaps; the default odd-even
    // rule would leave the overlap as a hole.
    path.setFillRule(Qt::WindingFill);
    path.addRect(QRectF(r.left(), r.top(), radius, r.height()));
    return path.simplified();
}

QColor halfDark(const QColor& c) {
    return ColorBlend::colorForFadeBetweenFirstColor(c, Qt::black, 0.5);
}

} // namespace

QVXGameModeBackground::QVXGameModeBackground(QWidget* parent)
    : QWidget(parent)
    , m_bgColor(QVColors::red()) {
    setCursor(Qt::PointingHandCursor);
}

void QVXGameModeBackground::setBgColor(const QColor& color) {
    m_bgColor = color;
    update();
}

void QVXGameModeBackground::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card(0, 0, width(), height() - kShadowRoom);
    const QRectF panel(kIconBand, card.top(), card.width() - kIconBand, card.height());
    const QPainterPath whole = rounded(card, kRadius);
    // The toolkit's downward shadow, 5 below.
    DropShadow::draw(p, whole, QPointF(0, 5), 2, QColor(0, 0, 0, int(0.7 * 255)));
    p.setPen(Qt::NoPen);
    // The darker layer only shows along the bottom; kept off the top so no fringe shows there.
    p.save();
    // At a height of 145 the card is 138 high, so the clip starts at 138 - 20 - 3 = 115.
    p.setClipRect(QRectF(0, card.height() - kRadius - kEdge, width(), kRadius + kEdge + 1));
    p.fillPath(whole, halfDark(m_bgColor));
    p.fillPath(rightPanel(panel, kRadius), halfDark(Qt::white));
    p.restore();
    const QRectF raised = card.adjusted(0, 0, 0, -kEdge);
    p.fillPath(rounded(raised, kRadius), m_bgColor);
    p.fillPath(rightPanel(panel.adjusted(0, 0, 0, -kEdge), kRadius), Qt::white);
}

void QVXGameModeBackground::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_handler) {
        event->accept();
        // The local copy stays alive if the action replaces m_handler through setHandler during
        // the call.
        const auto handler = m_handler;
        handler();
        return;
    }
    QWidget::mousePressEvent(event);
}

} // namespace qv
