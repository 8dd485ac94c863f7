/*
 * Fills a plate in one colour and cuts the widget to the same outline, which is computed anew from
 * the size at each paint and resize.
 */
#include "ui/live/QVXTVPlayerView.h"

#include <QPainter>

namespace qv {

QVXTVPlayerView::QVXTVPlayerView(QWidget* parent)
    : QWidget(parent) {}

void QVXTVPlayerView::setColor(const QColor& color) {
    m_color = color;
    update();
}

QPainterPath QVXTVPlayerView::outline(const QSizeF& size) {
    const double w = size.width();
    const double h = size.height();
    const double r = kRadius;
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(w, 0);
    path.lineTo(w, h - r);
    // The -90 sweep runs clockwise: at 100 by 40 the arc goes from (100, 35) to (95, 40).
    path.arcTo(QRectF(w - 2 * r, h - 2 * r, 2 * r, 2 * r), 0, -90);
    path.lineTo(r, h);
    path.arcTo(QRectF(0, h - 2 * r, 2 * r, 2 * r), -90, -90);
    path.closeSubpath();
    return path;
}

void QVXTVPlayerView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(outline(size()), m_color);
}

void QVXTVPlayerView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Painting alone would not clip the children; the mask does, and it must follow each new size.
    setMask(QRegion(outline(size()).toFillPolygon().toPolygon()));
}

} // namespace qv
