/*
 * Paints a filled, outlined box with a band over it. The setters store a value and call update(),
 * so several changes in a row can share one repaint.
 */
#include "ui/results/DealArrowViewX.h"

#include <QPainter>
#include <QPainterPath>

namespace qv {

DealArrowViewX::DealArrowViewX(QWidget* parent)
    : QWidget(parent) {}

void DealArrowViewX::setRatio(double ratio) {
    m_ratio = ratio;
    update();
}

void DealArrowViewX::setFillColor(const QColor& color) {
    m_fillColor = color;
    update();
}

void DealArrowViewX::setStrokeColor(const QColor& color) {
    m_strokeColor = color;
    update();
}

// The ratio is not clamped. At 0.5 in 120 by 20, the straight part ends at x 60 and the tip is at
// (70, 10); at 1 the tip lies 10 past the right edge, where the widget clips it.
QPolygonF DealArrowViewX::bandPolygon(double ratio, const QSizeF& size) {
    const double w = size.width(), h = size.height();
    return QPolygonF({QPointF(0, 0), QPointF(ratio * w, 0), QPointF(ratio * w + h / 2, h / 2),
                      QPointF(ratio * w, h), QPointF(0, h)});
}

void DealArrowViewX::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset lets the 1-wide pen cover whole pixels.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.fillRect(box, m_fillColor);
    p.setPen(QPen(m_strokeColor, 1));
    p.drawRect(box);
    QPainterPath band;
    band.addPolygon(bandPolygon(m_ratio, QSizeF(size())));
    band.closeSubpath();
    p.fillPath(band, m_strokeColor);
}

} // namespace qv
