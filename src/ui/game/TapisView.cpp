/*
 * Paints the felt and keeps the scene as large as the viewport, so that scene and viewport
 * coordinates agree while the view has no transform. Presses go to the items first and are then
 * reported as touches of the felt if no item was under them.
 */
#include "ui/game/TapisView.h"

#include "session/QVCore.h"
#include "ui/kit/ActivityOverlay.h"
#include "ui/kit/QVColors.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace qv {

TapisView::TapisView(QWidget* parent)
    : QGraphicsView(parent)
    , m_scene(new QGraphicsScene(this)) {
    setScene(m_scene);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    // A blinking marker or a moving card repaints its own few pixels, not the whole table.
    setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
    setCacheMode(QGraphicsView::CacheNone);
    m_scene->setSceneRect(0, 0, 1, 1);
}

QColor TapisView::feltColor(double brightness) {
    const QColor base = QColor(47, 68, 3).toHsv();
    // Brightness 0.5 gives factor 1.0 and leaves the base colour as it is; 0 gives 0.85 and 1
    // gives 1.15, which moves the HSV value down or up by 0.15. Hue and saturation stay, and the
    // clamp keeps the value valid for fromHsvF.
    const double factor = brightness * 0.3 + 0.85;
    const double value = std::clamp(base.valueF() + (factor - 1.0), 0.0, 1.0);
    return QColor::fromHsvF(base.hsvHueF(), base.hsvSaturationF(), float(value), base.alphaF()).toRgb();
}

void TapisView::setBrightness(double brightness) {
    m_brightness = brightness;
    viewport()->update();
}

void TapisView::showActivityIndicator() {
    ActivityOverlay::showActivityIndicator(this, QColor(255, 150, 0), true, 2);
}

void TapisView::hideActivityIndicator() {
    ActivityOverlay::hideActivityIndicator(this);
}

void TapisView::drawBackground(QPainter* painter, const QRectF& rect) {
    painter->fillRect(rect, feltColor(m_brightness));
}

void TapisView::mousePressEvent(QMouseEvent* event) {
    QVCore::sharedCore().popActivity();
    QGraphicsView::mousePressEvent(event);
    if (!event->isAccepted() || !itemAt(event->position().toPoint()))
        Q_EMIT tapisTouched();
}

void TapisView::resizeEvent(QResizeEvent* event) {
    QGraphicsView::resizeEvent(event);
    // The scene rectangle must be set before the signal, so that listeners lay out against the new
    // size.
    m_scene->setSceneRect(0, 0, viewport()->width(), viewport()->height());
    Q_EMIT resized();
}

} // namespace qv
