/*
 * Lays out and paints one styled text. setText() wraps plain text in a format and calls
 * setAttributedText(), so both share one path to sizing and repainting.
 */
#include "ui/results/DealFigureLabel.h"

#include <QPainter>
#include <QTextDocument>

namespace qv {

DealFigureLabel::DealFigureLabel(QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void DealFigureLabel::setAttributedText(const AttributedText& text) {
    m_text = text;
    m_text.setAlignment(Qt::AlignHCenter);
    updateGeometry();
    update();
}

void DealFigureLabel::setText(const QString& text) {
    // Font and colour are copied into the text here, so set both before calling.
    QTextCharFormat format;
    format.setFont(font());
    if (m_color.isValid())
        format.setForeground(m_color);
    setAttributedText(AttributedText(text, format));
}

QSize DealFigureLabel::sizeHint() const {
    // Rounded up with a floor of 40: a text 57.3 wide asks for 58, one 30 wide for 40.
    const QSizeF size = m_text.isEmpty() ? QSizeF(40, fontMetrics().height()) : m_text.size();
    return {qMax(40, qCeil(size.width())), qMax(fontMetrics().height(), qCeil(size.height()))};
}

QSize DealFigureLabel::minimumSizeHint() const {
    // A layout may squeeze the width to 40, but not the height.
    return {40, sizeHint().height()};
}

void DealFigureLabel::paintEvent(QPaintEvent*) {
    if (m_text.isEmpty())
        return;
    QPainter painter(this);
    const QSizeF size = m_text.size(width());
    const QRectF box(0, (height() - size.height()) / 2, width(), size.height());
    m_text.draw(painter, box);
}

} // namespace qv
