/*
 * Paints a message's bubble by filling the outline inherited from its base class with the current
 * colour, edges antialiased.
 */
#include "ui/chat/QVXMessageBackgroundView.h"

#include <QPainter>
#include <QPainterPath>

namespace qv {

QVXMessageBackgroundView::QVXMessageBackgroundView(QWidget* parent)
    : RoundedView(parent) {}

void QVXMessageBackgroundView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(outline(), m_color);
}

} // namespace qv
