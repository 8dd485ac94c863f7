/*
 * Paints a settable background beneath whatever the kit cell draws.
 */
#include "ui/settings/ConventionCell.h"

#include <QPainter>

namespace qv {

ConventionCell::ConventionCell(QWidget* parent)
    : QVXTableCellView(parent) {}

void ConventionCell::setBackground(const QColor& color) {
    m_background = color;
    update();
}

void ConventionCell::passClicks(QWidget* child) {
    child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ConventionCell::paintEvent(QPaintEvent* event) {
    // The block ends the painter before the base class paints, as Qt allows one active painter per
    // widget; full transparency skips the fill.
    if (m_background.alpha() > 0) {
        QPainter p(this);
        p.fillRect(rect(), m_background);
    }
    QVXTableCellView::paintEvent(event);
}

} // namespace qv
