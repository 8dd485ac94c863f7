/*
 * Paints a round dot with a half-transparent black outline and lets mouse events through to
 * whatever lies beneath.
 */
#include "ui/kit/QVXOnlineView.h"

#include "ui/kit/QVColors.h"

#include <QPainter>

namespace qv {

QVXOnlineView::QVXOnlineView(QWidget* parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QRectF QVXOnlineView::dotRect(qreal width) {
    // Insetting by half the outline keeps the stroke inside the view: at width 20 the outline is 2
    // and the oval (1, 1, 18, 18), so the stroke ends at 0 and 20.
    const qreal a = lineWidth(width);
    return QRectF(a / 2, a / 2, width - a, width - a);
}

void QVXOnlineView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal w = width();
    // Stroked first, filled second: the fill covers the inner half of the outline.
    painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.5), lineWidth(w)));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(dotRect(w));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QVColors::colorWithFractions(0.38f, 0.92f, 0.26f));
    painter.drawEllipse(dotRect(w));
}

} // namespace qv
