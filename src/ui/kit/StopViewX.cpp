/*
 * Picks the flag's picture and paints it, fitted and centred, into a given rectangle. The static
 * painter takes all it needs as arguments, so the widget and the scene item share it.
 */
#include "ui/kit/StopViewX.h"

#include "ui/kit/ImageRegistry.h"

#include <QPainter>

namespace qv {

StopViewX::StopViewX(QWidget* parent)
    : ZoomableViewX(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
}

QString StopViewX::imageName(bool isAlert) {
    return isAlert ? QStringLiteral("fl_alert") : QStringLiteral("fl_stop");
}

void StopViewX::paintFlag(QPainter& painter, const QRectF& rect, bool isAlert) {
    const QString name = imageName(isAlert);
    const QSizeF own = ImageRegistry::naturalSize(name);
    // An unknown picture size or an empty target draws nothing.
    if (own.isEmpty() || rect.isEmpty())
        return;
    // A 48 × 24 picture in a 24 × 24 target becomes 24 × 12, centred.
    QRectF r(QPointF(0, 0), own.scaled(rect.size(), Qt::KeepAspectRatio));
    r.moveCenter(rect.center());
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The empty source rectangle means the whole pixmap.
    painter.drawPixmap(r, ImageRegistry::named(name, r.size()), QRectF());
    painter.restore();
}

void StopViewX::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintFlag(p, rect(), m_isAlert);
}

} // namespace qv
