#include "ui/live/LiveTextField.h"

#include <QPainter>

#include <cmath>

namespace qv {

LiveTextField::LiveTextField(QWidget* parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LiveTextField::setAttributedText(const AttributedText& text) {
    m_text = text;
    updateGeometry();
    update();
}

QSize LiveTextField::sizeHint() const {
    const QSizeF size = m_text.size();
    return {int(std::ceil(size.width())), int(std::ceil(size.height()))};
}

void LiveTextField::paintEvent(QPaintEvent*) {
    if (m_text.isEmpty())
        return;
    QPainter p(this);
    const qreal h = m_text.size(width()).height();
    m_text.draw(p, QRectF(0, (height() - h) / 2, width(), std::max<qreal>(h, 1)));
}

} // namespace qv
