/*
 * Accepted presses and releases go no further up to the parent, while the transparency attribute
 * makes mouse events pass the cover by altogether.
 */
#include "ui/kit/QVXShieldView.h"

#include <QMouseEvent>

namespace qv {

QVXShieldView::QVXShieldView(QWidget* parent)
    : QWidget(parent) {}

void QVXShieldView::setUserInteractionEnabled(bool enabled) {
    m_userInteractionEnabled = enabled;
    setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
}

void QVXShieldView::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void QVXShieldView::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

} // namespace qv
