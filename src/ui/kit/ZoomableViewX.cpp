/*
 * Animates a widget's geometry between its normal and its enlarged size, keeping the centre as
 * nearly as whole pixels allow. zoomIn and zoomOut act only when the zoomed flag changes, and
 * animateTo replaces a running animation. One setting drives both the widget's mouse transparency
 * and the check in mousePressEvent.
 */
#include "ui/kit/ZoomableViewX.h"

#include <QMouseEvent>
#include <QPropertyAnimation>

namespace qv {

namespace {
QRect aroundCentre(const QRect& frame, const QSize& size) {
    QRect r(QPoint(0, 0), size);
    r.moveCenter(frame.center());
    return r;
}
} // namespace

ZoomableViewX::ZoomableViewX(QWidget* parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

void ZoomableViewX::setUserInteractionEnabled(bool enabled) {
    m_interactive = enabled;
    setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
}

void ZoomableViewX::zoomIn() {
    if (m_zoomed)
        return;
    m_zoomed = true;
    // Widget sizes are whole pixels: a width of 50 gives 62.5, rounded to 63.
    const QSize grown(qRound(width() * 1.25), qRound(height() * 1.25));
    animateTo(aroundCentre(geometry(), grown));
}

void ZoomableViewX::zoomOut(const QSize& size, bool autoLayout) {
    if (!m_zoomed)
        return;
    m_zoomed = false;
    const QRect target = aroundCentre(geometry(), size);
    if (autoLayout) {
        // A running animation would overwrite the geometry set below at its next tick.
        if (m_animation)
            m_animation->stop();
        setGeometry(target);
        return;
    }
    animateTo(target);
}

void ZoomableViewX::animateTo(const QRect& frame) {
    if (m_animation)
        m_animation->stop();
    if (m_zoomDuration <= 0) {
        setGeometry(frame);
        return;
    }
    auto* animation = new QPropertyAnimation(this, "geometry", this);
    animation->setDuration(m_zoomDuration);
    // Without a start value the animation begins at the widget's geometry of that moment, so a
    // reversed zoom carries on from where it was.
    animation->setEndValue(frame);
    m_animation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void ZoomableViewX::mousePressEvent(QMouseEvent* event) {
    if (!m_interactive) {
        event->ignore();
        return;
    }
    event->accept();
    touched();
}

} // namespace qv
