/*
 * Paints the separator for the cells derived from it, and stores a text colour without applying it
 * to anything itself.
 */
#include "ui/kit/QVXTableCellView.h"

#include "ui/kit/QVColors.h"

#include <QPainter>

namespace qv {

QVXTableCellView::QVXTableCellView(QWidget* parent)
    : QWidget(parent)
    , m_separatorColor(QVColors::outlineGrey()) {}

void QVXTableCellView::setTxtColor(const std::optional<QColor>& color) {
    m_txtColor = color;
}

void QVXTableCellView::setSeparatorColor(const QColor& color) {
    m_separatorColor = color;
    update();
}

void QVXTableCellView::setDrawSeparator(bool on) {
    m_drawSeparator = on;
    update();
}

void QVXTableCellView::setMarginLeft(qreal margin) {
    m_marginLeft = margin;
    update();
}

QRectF QVXTableCellView::separatorRect() const {
    if (!m_drawSeparator)
        return {};
    // A 300 × 40 cell with a left margin of 15 gets its line at (15, 39), 285 wide and 1 high.
    return {m_marginLeft, qreal(height() - 1), width() - m_marginLeft, 1};
}

void QVXTableCellView::paintEvent(QPaintEvent*) {
    if (!m_drawSeparator)
        return;
    QPainter p(this);
    p.fillRect(separatorRect(), m_separatorColor);
}

} // namespace qv
