/*
 * Strokes a one-pixel outline in a single colour over a translucent background. The path is
 * computed from the widget's size at each paint, so a resize needs no stored shape.
 */
#include "ui/modes/QVXThresholdBarView.h"

#include <QPainter>

namespace qv {

QVXThresholdBarView::QVXThresholdBarView(QWidget* parent)
    : QWidget(parent) {
    initialize();
}

void QVXThresholdBarView::initialize() {
    setAttribute(Qt::WA_TranslucentBackground);
    m_color = Qt::white;
}

void QVXThresholdBarView::setColor(const QColor& color) {
    m_color = color;
    update();
}

// For 120 by 20 the line runs from (0, 10) to the point at (50, 10), and the tag spans x from 60
// to 119 and y from 1 to 19. That inset of 1 keeps the stroke inside the widget.
QPainterPath QVXThresholdBarView::outline(const QSizeF& size) {
    const double w = size.width();
    const double h = size.height();
    // The shape is given with y up from the bottom edge; flipped once here.
    const auto at = [h](double x, double yUp) { return QPointF(x, h - yUp); };
    QPainterPath path;
    path.moveTo(at(0, h / 2));
    path.lineTo(at(w / 2 - h / 2, h / 2));
    path.lineTo(at(w / 2, 1));
    path.lineTo(at(w - 1, 1));
    path.lineTo(at(w - 1, h - 1));
    path.lineTo(at(w / 2, h - 1));
    path.lineTo(at(w / 2 - h / 2, h / 2));
    return path;
}

void QVXThresholdBarView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(m_color, 1));
    p.drawPath(outline(size()));
}

} // namespace qv
