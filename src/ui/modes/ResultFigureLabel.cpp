/*
 * Keeps one styled text, measures it for the layout and paints it centred in the widget.
 */
#include "ui/modes/ResultFigureLabel.h"

#include <QPainter>

namespace qv {

ResultFigureLabel::ResultFigureLabel(QWidget* parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ResultFigureLabel::setAttributedText(const AttributedText& text) {
    m_text = text;
    // Set after the copy, so it overrides whatever alignment the caller's text had.
    m_text.setAlignment(Qt::AlignCenter);
    updateGeometry();
    update();
}

QSize ResultFigureLabel::sizeHint() const {
    const QSizeF size = m_text.size();
    // Rounding up keeps fractions of a pixel from being cut: text of 41.2 by 17.3 gives 46 by 20.
    return {int(std::ceil(size.width())) + 4, std::max(20, int(std::ceil(size.height())))};
}

void ResultFigureLabel::paintEvent(QPaintEvent*) {
    if (m_text.isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QSizeF size = m_text.size(width());
    m_text.draw(p, QRectF(0, (height() - size.height()) / 2, width(), size.height()));
}

} // namespace qv
