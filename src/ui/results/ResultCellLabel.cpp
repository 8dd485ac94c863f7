/*
 * Keeps one styled text, which both setters replace and which sizeHint and paintEvent measure
 * afresh.
 */
#include "ui/results/ResultCellLabel.h"

#include <QPainter>
#include <QtMath>

namespace qv {

ResultCellLabel::ResultCellLabel(QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void ResultCellLabel::setAttributedText(const AttributedText& text) {
    m_text = text;
    m_text.setAlignment(Qt::AlignLeft);
    updateGeometry();
    update();
}

void ResultCellLabel::setText(const QString& text) {
    QTextCharFormat format;
    // Font and colour are copied into the text here, so a later setFont or setTextColor shows only
    // after the next setText.
    format.setFont(font());
    if (m_color.isValid())
        format.setForeground(m_color);
    setAttributedText(AttributedText(text, format));
}

QSize ResultCellLabel::sizeHint() const {
    const QSizeF size = m_text.isEmpty() ? QSizeF(10, fontMetrics().height()) : m_text.size();
    return {qCeil(size.width()), qMax(fontMetrics().height(), qCeil(size.height()))};
}

void ResultCellLabel::paintEvent(QPaintEvent*) {
    if (m_text.isEmpty())
        return;
    QPainter painter(this);
    painter.setClipRect(rect());
    const QSizeF size = m_text.size();
    // A text too wide gets a negative left edge: 80 in a width of 60 starts at -10, so both ends
    // are cut equally.
    const QRectF box((width() - size.width()) / 2, (height() - size.height()) / 2, size.width() + 1,
                     size.height());
    m_text.draw(painter, box);
}

} // namespace qv
