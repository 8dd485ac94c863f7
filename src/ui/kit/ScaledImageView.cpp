/*
 * Paints a pixmap centred in the widget. The setters store a value and ask for a repaint; the
 * geometry is worked out afresh at each paint by pictureRect, so a resize needs no handling of its
 * own.
 */
#include "ui/kit/ScaledImageView.h"

#include <QPainter>
#include <QPainterPath>

namespace qv {

ScaledImageView::ScaledImageView(QWidget* parent)
    : QWidget(parent) {
    // Clicks go through to the widget underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ScaledImageView::setPixmap(const QPixmap& pixmap) {
    m_pixmap = pixmap;
    update();
}

void ScaledImageView::setScaling(Scaling scaling) {
    m_scaling = scaling;
    update();
}

void ScaledImageView::setCornerRadius(qreal radius) {
    m_cornerRadius = radius;
    update();
}

QRectF ScaledImageView::pictureRect() const {
    if (m_pixmap.isNull() || width() <= 0 || height() <= 0)
        return {};
    const QSizeF own = m_pixmap.deviceIndependentSize();
    QSizeF shown = own;
    // With the reducing mode, a 200 × 100 picture in a 100 × 100 view becomes 100 × 50 and sits at
    // (0, 25); a 40 × 20 one keeps its size.
    if (m_scaling == Scaling::UpOrDownProportionally || own.width() > width() || own.height() > height())
        shown = own.scaled(QSizeF(size()), Qt::KeepAspectRatio);
    return QRectF(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
}

void ScaledImageView::paintEvent(QPaintEvent*) {
    const QRectF target = pictureRect();
    if (target.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_cornerRadius > 0) {
        QPainterPath clip;
        // The clip follows the view's edges, not the picture's: a picture that does not reach the
        // view's corners keeps its own square ones.
        clip.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
        painter.setClipPath(clip);
    }
    painter.drawPixmap(target, m_pixmap, QRectF(m_pixmap.rect()));
}

} // namespace qv
