/*
 * Converts between a view's centre and its top left corner, in the parent's coordinates, and moves
 * the view there.
 */
#include "ui/kit/ViewExtend.h"

#include <QPropertyAnimation>
#include <QWidget>

namespace qv {

QPointF ViewExtend::center(const QWidget* view) {
    const QRect g = view->geometry();
    // QRect::center() would round to whole pixels; here x 10 and width 5 give 12.5.
    return QPointF(g.x() + g.width() * 0.5, g.y() + g.height() * 0.5);
}

QPoint ViewExtend::originForCenter(const QPointF& point, const QSize& size) {
    return QPointF(point.x() - size.width() * 0.5, point.y() - size.height() * 0.5).toPoint();
}

void ViewExtend::setCenter(QWidget* view, const QPointF& point) {
    view->move(originForCenter(point, view->size()));
}

QPropertyAnimation* ViewExtend::setCenterWithAnimation(QWidget* view, const QPointF& point, int durationMs) {
    // The view owns the animation, so it cannot outlive it. The target uses the size at this
    // moment; a later resize is not followed.
    auto* animation = new QPropertyAnimation(view, "pos", view);
    animation->setDuration(durationMs);
    animation->setEndValue(originForCenter(point, view->size()));
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    return animation;
}

} // namespace qv
