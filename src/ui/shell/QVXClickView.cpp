#include "ui/shell/QVXClickView.h"

#include <QMouseEvent>

namespace qv {

QVXClickView::QVXClickView(QWidget* parent)
    : QWidget(parent) {}

void QVXClickView::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (!m_disable && m_handler) {
        // A copy: the handler may replace itself or delete this view.
        const auto handler = m_handler;
        handler();
    }
}

} // namespace qv
