/*
 * Takes presses of any mouse button on a scaled picture, keeps them from the parent by accepting
 * them, and runs the handler if one is set.
 */
#include "ui/kit/QVXClickImageView.h"

#include <QMouseEvent>

namespace qv {

QVXClickImageView::QVXClickImageView(QWidget* parent)
    : ScaledImageView(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

QSize QVXClickImageView::sizeHint() const {
    return pixmap().isNull() ? QSize(32, 32) : pixmap().deviceIndependentSize().toSize();
}

void QVXClickImageView::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (m_handler)
        m_handler();
}

} // namespace qv
