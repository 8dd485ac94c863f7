/*
 * Keeps a scene item's frame as its position plus m_size and moves between resting and zoomed size
 * by sending frames through setFrame. zoomIn and zoomOut flip m_zoomed at once, then either jump
 * or let one animation at a time carry the frame, so the flag tells where the item is heading, not
 * its present size. Presses reach touched() only while interaction is enabled.
 */
#include "ui/kit/ZoomableItemX.h"

#include <QGraphicsSceneMouseEvent>
#include <QVariantAnimation>

namespace qv {

namespace {
QRectF aroundCentre(const QRectF& frame, const QSizeF& size) {
    QRectF r(QPointF(0, 0), size);
    r.moveCenter(frame.center());
    return r;
}
} // namespace

ZoomableItemX::ZoomableItemX(const QSizeF& size, QGraphicsItem* parent)
    : QGraphicsObject(parent)
    , m_size(size) {
    setAcceptedMouseButtons(Qt::NoButton);
    setTransformOriginPoint(boundingRect().center());
}

void ZoomableItemX::setSize(const QSizeF& size) {
    if (size == m_size)
        return;
    // Must come before m_size changes: boundingRect() is computed from it, and the scene needs the
    // old bounds to repaint and reindex.
    prepareGeometryChange();
    m_size = size;
    setTransformOriginPoint(boundingRect().center());
}

void ZoomableItemX::setFrame(const QRectF& frame) {
    setPos(frame.topLeft());
    setSize(frame.size());
}

QRectF ZoomableItemX::restingFrame() const {
    // A stopped animation is deleted only later, so the pointer can still be set; only a running
    // one has an end that counts.
    if (m_animation && m_animation->state() == QAbstractAnimation::Running)
        return m_animation->endValue().toRectF();
    return frame();
}

void ZoomableItemX::setCenter(const QPointF& centre) {
    setPos(centre - QPointF(m_size.width() / 2, m_size.height() / 2));
}

void ZoomableItemX::placeAround(const QPointF& centre, const QSizeF& restingSize) {
    if (m_animation)
        m_animation->stop();
    // Zoomed, a resting 40 x 40 about (100, 100) becomes 50 x 50 with its corner at (75, 75).
    setFrame(aroundCentre(QRectF(centre, QSizeF()), m_zoomed ? restingSize * 1.25 : restingSize));
}

void ZoomableItemX::setUserInteractionEnabled(bool enabled) {
    m_interactive = enabled;
    setAcceptedMouseButtons(enabled ? Qt::LeftButton : Qt::NoButton);
}

int ZoomableItemX::tag() const {
    return data(0).toInt();
}

void ZoomableItemX::setTag(int tag) {
    setData(0, tag);
}

void ZoomableItemX::zoomIn() {
    if (m_zoomed)
        return;
    m_zoomed = true;
    animateTo(aroundCentre(frame(), m_size * 1.25));
}

void ZoomableItemX::zoomOut(const QSizeF& size, bool autoLayout) {
    if (!m_zoomed)
        return;
    m_zoomed = false;
    const QRectF target = aroundCentre(frame(), size);
    if (autoLayout) {
        if (m_animation)
            m_animation->stop();
        setFrame(target);
        return;
    }
    animateTo(target);
}

void ZoomableItemX::animateTo(const QRectF& target) {
    if (m_animation)
        m_animation->stop();
    if (m_zoomDuration <= 0) {
        setFrame(target);
        return;
    }
    auto* animation = new QVariantAnimation(this);
    animation->setDuration(m_zoomDuration);
    animation->setStartValue(frame());
    animation->setEndValue(target);
    connect(animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setFrame(value.toRectF()); });
    m_animation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void ZoomableItemX::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    if (!m_interactive) {
        // Ignoring the press lets the scene offer it to the item beneath.
        event->ignore();
        return;
    }
    event->accept();
    touched();
}

} // namespace qv
