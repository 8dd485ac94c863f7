#include "ui/kit/TapisView.h"

#include "ui/kit/ActivityOverlay.h"
#include "ui/kit/QVColors.h"

#include <QApplication>
#include <QGraphicsItem>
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
    Q_EMIT pressed();
    // A grab left from an earlier press whose release went elsewhere would hand this press to the
    // item pressed then.
    if (event->buttons() == event->button())
        releaseSceneGrab();
    QWidget* const popupBefore = QApplication::activePopupWidget();
    QGraphicsView::mousePressEvent(event);
    // A popup opened by the press takes its release: the scene would keep the pressed item's grab.
    if (QApplication::activePopupWidget() && QApplication::activePopupWidget() != popupBefore)
        releaseSceneGrab();
    if (!event->isAccepted() || !itemAt(event->position().toPoint()))
        Q_EMIT tapisTouched();
}

void TapisView::releaseSceneGrab() {
    if (QGraphicsItem* grabber = m_scene->mouseGrabberItem())
        grabber->ungrabMouse();
}

void TapisView::resizeEvent(QResizeEvent* event) {
    QGraphicsView::resizeEvent(event);
    m_scene->setSceneRect(0, 0, viewport()->width(), viewport()->height());
    Q_EMIT resized();
}

} // namespace qv
