/*
 * Draws the text centred, measuring it at the current width on each paint.
 */
#include "ui/teams/TeamResultLabel.h"

#include <QPainter>

namespace qv {

TeamResultLabel::TeamResultLabel(QWidget* parent)
    : QWidget(parent)
    , m_text(QString()) {}

void TeamResultLabel::setText(const AttributedText& text) {
    m_text = text;
    updateGeometry();
    update();
}

QSize TeamResultLabel::sizeHint() const {
    // At least 40 by 20: a text of 25 by 12 gives 40 by 20, one of 90 by 12 gives 90 by 20.
    return m_text.size().toSize().expandedTo(QSize(40, 20));
}

void TeamResultLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QSizeF size = m_text.size(width());
    m_text.draw(
        p, QRectF((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height()));
}

} // namespace qv
