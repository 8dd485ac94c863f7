/*
 * Draws its text on one line, shortened with an ellipsis to the width at hand, and tells the
 * layout how far it may shrink.
 */
#include "ui/private/PTElidedLabel.h"

#include <QPainter>

#include <algorithm>

namespace qv {

PTElidedLabel::PTElidedLabel(QWidget* parent)
    : QLabel(parent) {
    // Keeps the width QLabel measures in step with paintEvent(), which draws markup as plain
    // characters.
    setTextFormat(Qt::PlainText);
}

QSize PTElidedLabel::minimumSizeHint() const {
    // Room for a letter and the ellipsis.
    const QFontMetrics metrics(font());
    // A least width of 80 with a text 50 wide gives 50.
    const int least = std::min(m_leastWidth, sizeHint().width());
    return {std::max(least, metrics.horizontalAdvance(QStringLiteral("W…"))),
            QLabel::minimumSizeHint().height()};
}

void PTElidedLabel::setLeastWidth(int width) {
    m_leastWidth = width;
    updateGeometry();
}

void PTElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    const QRect area = contentsRect();
    painter.drawText(area, int(alignment() | Qt::TextSingleLine),
                     fontMetrics().elidedText(text(), Qt::ElideRight, area.width()));
}

} // namespace qv
