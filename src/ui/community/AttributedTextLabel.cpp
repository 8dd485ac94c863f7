/*
 * Shows an AttributedText in a widget whose height follows the text, and redraws it when the text
 * is replaced.
 */
#include "ui/community/AttributedTextLabel.h"

#include <QPainter>

#include <cmath>

namespace qv {

AttributedTextLabel::AttributedTextLabel(QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void AttributedTextLabel::setAttributedText(const AttributedText& text) {
    m_text = text;
    // The size hint depends on the text, so the layout has to ask again.
    updateGeometry();
    update();
}

QSize AttributedTextLabel::sizeHint() const {
    const QSizeF size = m_text.size();
    // Rounding up avoids cutting a fraction: a height of 33.1 gives 34, while 14.2 gives the
    // minimum, 20.
    return {int(std::ceil(size.width())), qMax(20, int(std::ceil(size.height())))};
}

QSize AttributedTextLabel::minimumSizeHint() const {
    // Zero width lets a layout squeeze the label below its text's width.
    return {0, sizeHint().height()};
}

void AttributedTextLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF size = m_text.size(width());
    // Vertically centred in the label.
    const qreal top = qMax<qreal>(0, (height() - size.height()) / 2);
    m_text.draw(painter, QRectF(0, top, width(), height() - top));
}

} // namespace qv
