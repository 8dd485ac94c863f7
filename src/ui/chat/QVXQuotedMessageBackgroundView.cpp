/*
 * Paints a block in one colour with a bar down its left side, both shaped by the outline inherited
 * from RoundedView.
 */
#include "ui/chat/QVXQuotedMessageBackgroundView.h"

#include "ui/kit/QVColors.h"

#include <QPainter>
#include <QPainterPath>

namespace qv {

QVXQuotedMessageBackgroundView::QVXQuotedMessageBackgroundView(QWidget* parent)
    : RoundedView(parent)
    , m_color(QVColors::lightBackground()) {}

void QVXQuotedMessageBackgroundView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = outline();
    p.fillPath(path, m_color);
    // Without this clip the bar's square ends would stick out past rounded left corners.
    p.setClipPath(path);
    p.fillRect(QRectF(0, 0, kBarWidth, height()), barColor());
}

} // namespace qv
