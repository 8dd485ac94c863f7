/*
 * Accepts press, release and double click without acting on them, because Qt passes an ignored
 * mouse event on to the parent.
 */
#include "ui/kit/NoClickView.h"

#include <QMouseEvent>

namespace qv {

NoClickView::NoClickView(QWidget* parent)
    : QWidget(parent) {}

void NoClickView::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void NoClickView::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

void NoClickView::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

} // namespace qv
