/*
 * Draws a push button as stacked shapes: a shadow, a base, a coloured face inset at top and
 * bottom, and a white card that stops short of the lower edge. paintEvent asks geometryForRect for
 * the shapes, colours and title position of the current pressed and enabled state, then paints
 * them from back to front. The look is worked out anew at each paint, so the setters only store a
 * value and ask for a repaint.
 */
#include "ui/kit/QVXHomeButton.h"

#include "ui/kit/ColorBlend.h"
#include "ui/kit/DropShadow.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"

#include <QFontMetricsF>
#include <QPainter>

namespace qv {

namespace {

QColor fade(const QColor& c, double ratio) {
    return ColorBlend::colorForFadeBetweenFirstColor(c, Qt::black, ratio);
}

} // namespace

QVXHomeButton::QVXHomeButton(QWidget* parent)
    : QAbstractButton(parent)
    , m_textColor(QVColors::textOnBackground()) {
    setFont(UIDefs::fontOfSize(18));
    setAttribute(Qt::WA_TranslucentBackground);
}

void QVXHomeButton::setColor(const QColor& color) {
    m_color = color;
    update();
}

void QVXHomeButton::setTextColor(const QColor& color) {
    m_textColor = color;
    update();
}

void QVXHomeButton::setCornerRadius(int radius) {
    m_cornerRadius = radius;
    update();
}

void QVXHomeButton::setMarginLeft(float margin) {
    m_marginLeft = margin;
    update();
}

QVXHomeButton::Geometry QVXHomeButton::geometryForRect(const QRectF& bounds, bool pressed) const {
    Geometry g;
    g.rect = pressed ? bounds.adjusted(2, 2, -2, -2) : bounds;
    const qreal x = g.rect.x(), y = g.rect.y(), w = g.rect.width(), h = g.rect.height();
    const qreal R = m_cornerRadius;
    const bool dark = pressed || !isEnabled();
    g.baseColor = fade(m_color, dark ? 0.7 : 0.5);
    g.faceColor = dark ? fade(m_color, 0.5) : m_color;
    g.cardColor = dark ? fade(Qt::white, 0.5) : QColor(Qt::white);
    g.opacity = isEnabled() ? 1.0 : 0.85;
    g.shadow = !pressed;
    // At 200 by 100, unpressed, the base spans y 0 to 100, the face 3 to 97 and the card 0 to 90,
    // so the face shows as a strip from 90 to 97.
    g.base = QRectF(x + 1, y, w - 2, h);
    g.face = QRectF(x + 1, y + 3, w - 2, h - 6);

    // Large top corners, small bottom ones; the edges are those of the given numbers.
    const qreal L = pressed ? x + 1 : x;
    // Rt and B come from the size alone, so bounds must start at (0, 0), as paintEvent's do.
    // Pressed at 200 wide, w is 196 and Rt 197, one unit inside the shrunken rect's right edge.
    const qreal Rt = pressed ? w + 1 : w;
    const qreal T = y;
    const qreal B = h - 10;
    QPainterPath card;
    card.moveTo(L + R, T);
    card.lineTo(Rt - R, T);
    card.arcTo(QRectF(Rt - 2 * R, T, 2 * R, 2 * R), 90, -90);
    card.lineTo(Rt, B - 2);
    card.arcTo(QRectF(Rt - 4, B - 4, 4, 4), 0, -90);
    card.lineTo(L + 2, B);
    card.arcTo(QRectF(L, B - 4, 4, 4), 270, -90);
    card.lineTo(L, T + R);
    card.arcTo(QRectF(L, T, 2 * R, 2 * R), 180, -90);
    card.closeSubpath();
    g.card = card;

    const QFontMetricsF fm(font());
    const float tw = float(fm.horizontalAdvance(text()));
    const float th = float(fm.lineSpacing());
    const float lh = float(fm.ascent() + fm.descent());
    // The title's top left; paintEvent adds the ascent to reach the baseline. A left margin moves
    // the title by half its value: with w 200 and tw 60, x is 70 without a margin and 80 with one
    // of 20.
    g.titlePoint = QPointF(float(w + m_marginLeft) / 2 - tw / 2, float(h - 10) / 2 - th / 2 - (th - lh) / 2);
    return g;
}

QSize QVXHomeButton::sizeHint() const {
    const QFontMetricsF fm(font());
    return {qCeil(fm.horizontalAdvance(text()) + m_marginLeft + 40), qCeil(fm.lineSpacing() + 40)};
}

void QVXHomeButton::paintEvent(QPaintEvent*) {
    const Geometry g = geometryForRect(QRectF(rect()), isDown());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(g.opacity);
    const qreal R = m_cornerRadius;
    QPainterPath base;
    base.addRoundedRect(g.base, R, R);
    // Shadow offsets are given with y up, as the toolkit's: (0, 5) casts upwards.
    if (g.shadow)
        DropShadow::draw(p, base, QPointF(0, -5), 2, QColor(0, 0, 0, 178));
    p.fillPath(base, g.baseColor);
    QPainterPath face;
    face.addRoundedRect(g.face, R, R);
    p.fillPath(face, g.faceColor);
    p.save();
    p.fillPath(g.card, g.cardColor);
    p.restore();
    p.setFont(font());
    p.setPen(m_textColor);
    const QFontMetricsF fm(font());
    p.drawText(g.titlePoint + QPointF(0, fm.ascent()), text());
}

} // namespace qv
