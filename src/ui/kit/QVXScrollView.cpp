/*
 * Decides, for each wheel movement, whether this area scrolls, the surrounding scroll area gets
 * the event, or it is swallowed. wheelEvent takes the deltas, asks route and acts on the answer;
 * route itself changes nothing.
 */
#include "ui/kit/QVXScrollView.h"

#include "ui/kit/QVXScroller.h"

#include <QCoreApplication>
#include <QWheelEvent>

namespace qv {

QVXScrollView::QVXScrollView(QWidget* parent)
    : QScrollArea(parent) {
    setVerticalScrollBar(new QVXScroller(Qt::Vertical, this));
}

QVXScrollView::Route QVXScrollView::route(int dx, int dy) const {
    // The QPointer turns null once the outer area is destroyed, so Super is never returned without
    // a live target.
    const bool hasSuper = m_superScrollView;
    if (m_lockScroll && hasSuper)
        return Route::Super;
    if (m_superScrollX || horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) {
        // One event is never split: with X handed over, (5, 30) goes outward whole, while (0, 30)
        // scrolls here.
        if (dx != 0 && hasSuper)
            return Route::Super;
        return dy != 0 ? Route::Self : Route::Drop;
    }
    if (m_superScrollY || verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) {
        if (dy != 0 && hasSuper)
            return Route::Super;
        return dx != 0 ? Route::Self : Route::Drop;
    }
    return Route::Self;
}

void QVXScrollView::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta().isNull() ? event->pixelDelta() : event->angleDelta();
    switch (route(delta.x(), delta.y())) {
    case Route::Super:
        // Qt would hand an ignored event to the parent widget, which need not be that scroll area.
        QCoreApplication::sendEvent(m_superScrollView->viewport(), event);
        event->accept();
        return;
    case Route::Self:
        QScrollArea::wheelEvent(event);
        return;
    case Route::Drop:
        event->accept();
        return;
    }
}

} // namespace qv
