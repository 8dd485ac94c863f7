/*
 * Paints a list cell as exactly one of four looks: an arrow, a filled rectangle, a separator line
 * or nothing. The setters store a value and call update(), so several changes in a row are merged
 * into one repaint. paintEvent asks look() which case holds, and the geometry is worked out from
 * the current size each time, so no shape has to be refreshed after a resize.
 */
#include "ui/kit/QVXTableViewCell.h"

#include "ui/kit/QVColors.h"

#include <QPainter>

namespace qv {

QVXTableViewCell::QVXTableViewCell(QWidget* parent)
    : QWidget(parent)
    , m_separatorLineColor(QVColors::outlineGrey()) {}

void QVXTableViewCell::setEnableSelectionArrow(bool on) {
    m_enableSelectionArrow = on;
    update();
}

void QVXTableViewCell::setColoredBackground(bool on) {
    m_coloredBackground = on;
    update();
}

void QVXTableViewCell::setSelectionColor(const std::optional<QColor>& color) {
    m_selectionColor = color;
    update();
}

void QVXTableViewCell::setSeparatorLineColor(const QColor& color) {
    m_separatorLineColor = color;
    update();
}

void QVXTableViewCell::setSeparatorRatio(float ratio) {
    m_separatorRatio = ratio;
    update();
}

void QVXTableViewCell::setSeparatorEndRatio(float ratio) {
    m_separatorEndRatio = ratio;
    update();
}

void QVXTableViewCell::setSeparatorFixedRatio(float inset) {
    m_separatorFixedRatio = inset;
    update();
}

void QVXTableViewCell::setIsSelected(bool on) {
    m_isSelected = on;
    update();
}

void QVXTableViewCell::setIsHighlighted(bool on) {
    m_isHighlighted = on;
    update();
}

void QVXTableViewCell::setDontDrawSeparator(bool on) {
    m_dontDrawSeparator = on;
    update();
}

// The first match wins: the arrow beats the background, and both replace the separator. The
// background does not depend on the selected or highlighted state.
QVXTableViewCell::Look QVXTableViewCell::look() const {
    if ((m_isSelected || m_isHighlighted) && m_enableSelectionArrow)
        return Look::Arrow;
    if (m_coloredBackground)
        return Look::Background;
    if (m_dontDrawSeparator)
        return Look::Nothing;
    return Look::Separator;
}

QRectF QVXTableViewCell::separatorRect() const {
    const float w = float(width());
    // Ratios are fractions of the width: 0.25 and 0.75 on a cell 300 wide give a line from 75, 150
    // long. The fixed inset counts only while the arrow is disabled.
    if (m_enableSelectionArrow || m_separatorFixedRatio == 0)
        return {m_separatorRatio * w, 0, (m_separatorEndRatio - m_separatorRatio) * w, 1};
    return {m_separatorFixedRatio, 0, w - m_separatorFixedRatio, 1};
}

QPainterPath QVXTableViewCell::arrowPath(const QSizeF& size) {
    const qreal w = size.width(), h = size.height();
    QPainterPath path;
    path.moveTo(0, 0);
    // At 300 by 40 the bar is straight up to x 280 and its tip lies at (300, 20).
    path.lineTo(w - h / 2, 0);
    path.lineTo(w, h / 2);
    path.lineTo(w - h / 2, h);
    path.lineTo(0, h);
    path.closeSubpath();
    return path;
}

void QVXTableViewCell::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Without a selection colour the arrow or background is filled with transparent, so nothing
    // shows, and the separator stays out too.
    const QColor selection = m_selectionColor.value_or(Qt::transparent);
    switch (look()) {
    case Look::Arrow:
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(arrowPath(QSizeF(size())), selection);
        return;
    case Look::Background:
        p.fillRect(rect(), selection);
        return;
    case Look::Nothing:
        return;
    case Look::Separator:
        p.fillRect(separatorRect(), m_separatorLineColor);
        return;
    }
}

} // namespace qv
