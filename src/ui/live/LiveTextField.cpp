/*
 * Shows styled text on one line without taking part in mouse handling.
 */
#include "ui/live/LiveTextField.h"

#include <QPainter>

#include <cmath>

namespace qv {

LiveTextField::LiveTextField(QWidget* parent)
    : QWidget(parent) {
    // Clicks pass through to the widget beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LiveTextField::setAttributedText(const AttributedText& text) {
    m_text = text;
    updateGeometry();
    update();
}

QSize LiveTextField::sizeHint() const {
    const QSizeF size = m_text.size();
    // Rounded up so that a fractional size is not cut.
    return {int(std::ceil(size.width())), int(std::ceil(size.height()))};
}

void LiveTextField::paintEvent(QPaintEvent*) {
    if (m_text.isEmpty())
        return;
    QPainter p(this);
    // One line: never wrapped, cut at the right edge when too long.
    const QSizeF natural = m_text.size();
    // One more than the natural width keeps rounding from wrapping the line; the widget clips what
    // lies beyond its edge.
    const qreal w = std::max<qreal>(width(), natural.width() + 1);
    m_text.draw(p, QRectF(0, (height() - natural.height()) / 2, w, std::max<qreal>(natural.height(), 1)));
}

} // namespace qv
