/*
 * Paints a filled, outlined oval that scales with the widget and lets mouse events through to what
 * lies beneath.
 */
#include "ui/kit/ConnectionStatusView.h"

#include <QPainter>

namespace qv {

ConnectionStatusView::ConnectionStatusView(QWidget* parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QColor ConnectionStatusView::fillColor() {
    return QColor::fromRgbF(0.38f, 0.92f, 0.26f, 1.0f);
}

QColor ConnectionStatusView::strokeColor() {
    return QColor::fromRgbF(0, 0, 0, 0.5f);
}

QRectF ConnectionStatusView::ovalRect(const QSizeF& size) {
    // Half of a pen's width falls outside its path: at 10 x 10 the outline is 2 wide, so the oval
    // is 8 x 8 at (1, 1).
    const qreal l = lineWidth(size.width());
    return {l / 2, l / 2, size.width() - l, size.height() - l};
}

void ConnectionStatusView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(fillColor());
    p.setPen(QPen(strokeColor(), lineWidth(width())));
    p.drawEllipse(ovalRect(QSizeF(size())));
}

} // namespace qv
