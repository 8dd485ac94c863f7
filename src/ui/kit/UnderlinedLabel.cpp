/*
 * Lets QLabel paint first, then strokes a line across the full width in the label's text colour.
 */
#include "ui/kit/UnderlinedLabel.h"

#include <QPainter>

namespace qv {

UnderlinedLabel::UnderlinedLabel(QWidget* parent)
    : QLabel(parent) {
    setTextFormat(Qt::PlainText);
}

QLineF UnderlinedLabel::underlineLine() const {
    // The pen straddles this line: at height 20 and thickness 2, y is 18 and the stroke covers 17
    // to 19.
    const qreal y = height() - m_thickness;
    return {0, y, qreal(width()), y};
}

void UnderlinedLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!m_underline)
        return;
    QPainter p(this);
    p.setPen(QPen(palette().color(foregroundRole()), m_thickness, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(underlineLine());
}

} // namespace qv
