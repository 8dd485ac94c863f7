/*
 * Paints a background colour and thin separator lines over it. Each setter stores its value and
 * asks for a repaint, and paintEvent works the lines out afresh from the current size.
 */
#include "ui/modes/QVXSplitView.h"

#include <QPainter>

namespace qv {

QVXSplitView::QVXSplitView(QWidget* parent)
    : QWidget(parent) {}

void QVXSplitView::setNumSegment(qint64 count) {
    m_numSegment = count;
    update();
}

void QVXSplitView::setBgColor(const QColor& color) {
    m_bgColor = color;
    update();
}

void QVXSplitView::setLineColor(const QColor& color) {
    m_lineColor = color;
    update();
}

// With a height of 90 and 3 segments, i = 2 gives y = 90 - 60 - 1 = 29 and i = 1 gives y = 59. A
// count of 1 or less skips the loop, so zero is never divided by.
QList<QRectF> QVXSplitView::lineRects(const QSizeF& size, qint64 numSegment) {
    QList<QRectF> lines;
    // Measured from the bottom edge, as the bands were laid out.
    for (qint64 i = numSegment - 1; i >= 1; --i) {
        const double fromBottom = double(i) * size.height() / double(numSegment);
        lines.append(QRectF(0, size.height() - fromBottom - 1, size.width(), 1));
    }
    return lines;
}

void QVXSplitView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), m_bgColor);
    for (const QRectF& line : lineRects(size(), m_numSegment))
        p.fillRect(line, m_lineColor);
}

} // namespace qv
