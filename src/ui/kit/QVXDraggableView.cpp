/*
 * Lets the mouse carry the view about its parent. A press records and frees the placements of
 * those draggable views of the parent that still have one, moves follow the pointer, and a release
 * restores the recorded placements if the centre lies outside the parent. The free mark sits on
 * each view as a property, so the views can see each other's and none is recorded twice.
 */
#include "ui/kit/QVXDraggableView.h"

#include <QLayout>
#include <QMouseEvent>

namespace qv {

namespace {
const char* const kFreeProperty = "qvDraggableFree";
}

QVXDraggableView::QVXDraggableView(QWidget* parent)
    : QWidget(parent) {
    setCursor(Qt::OpenHandCursor);
}

QVXDraggableView::~QVXDraggableView() {
    for (const Placement& p : std::as_const(m_deactivated))
        delete p.standIn.data();
}

bool QVXDraggableView::isOutside(const QPointF& center, const QSizeF& parentSize) {
    // In a parent 200 wide a centre at x 200 is still inside, one at 200.5 is outside.
    return center.x() < 0 || center.x() > parentSize.width() || center.y() < 0 ||
           center.y() > parentSize.height();
}

bool QVXDraggableView::isFree() const {
    return property(kFreeProperty).toBool();
}

void QVXDraggableView::freePlacements() {
    QWidget* parent = parentWidget();
    QLayout* layout = parent->layout();
    const auto siblings = parent->findChildren<QVXDraggableView*>(Qt::FindDirectChildrenOnly);
    for (QVXDraggableView* view : siblings) {
        // A view already free has no placement left to take off.
        if (view->isFree())
            continue;
        Placement placement{view, nullptr, view->geometry()};
        if (layout && layout->indexOf(view) >= 0) {
            auto* standIn = new QWidget(parent);
            standIn->setSizePolicy(view->sizePolicy());
            standIn->setMinimumSize(view->minimumSize());
            standIn->setMaximumSize(view->maximumSize());
            standIn->setFixedSize(view->size());
            // replaceWidget hands back the old layout item, which the caller must delete.
            delete layout->replaceWidget(view, standIn);
            standIn->show();
            placement.standIn = standIn;
        }
        view->setProperty(kFreeProperty, true);
        m_deactivated << placement;
    }
}

void QVXDraggableView::restoreConstraints() {
    QWidget* parent = parentWidget();
    if (!parent)
        return;
    QLayout* layout = parent->layout();
    for (const Placement& p : std::as_const(m_deactivated)) {
        if (p.view)
            p.view->setProperty(kFreeProperty, false);
        if (p.standIn) {
            if (layout && p.view)
                delete layout->replaceWidget(p.standIn, p.view);
            delete p.standIn.data();
        } else if (p.view) {
            p.view->setGeometry(p.home);
        }
    }
    m_deactivated.clear();
    if (layout)
        layout->activate();
}

void QVXDraggableView::mousePressEvent(QMouseEvent* event) {
    event->accept();
    QWidget* parent = parentWidget();
    if (!parent)
        return;
    setCursor(Qt::ClosedHandCursor);
    freePlacements();
    raise();
    // Kept in the parent's coordinates, as the view's own move with it during the drag.
    m_lastDragLocation = mapToParent(event->position());
}

void QVXDraggableView::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (!m_lastDragLocation || !parentWidget())
        return;
    const QPointF p = mapToParent(event->position());
    const QPointF delta = p - *m_lastDragLocation;
    // From (100, 50) to (103, 48) the view moves by (3, -2).
    move(pos() + delta.toPoint());
    m_lastDragLocation = p;
}

void QVXDraggableView::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    QWidget* parent = parentWidget();
    if (!parent)
        return;
    setCursor(Qt::OpenHandCursor);
    const QRectF r = geometry();
    if (isOutside(r.center(), QSizeF(parent->size())))
        restoreConstraints();
}

} // namespace qv
