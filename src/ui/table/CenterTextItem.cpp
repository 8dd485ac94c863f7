#include "ui/table/CenterTextItem.h"

#include <QPainter>

namespace qv {

CenterTextItem::CenterTextItem(QGraphicsItem* parent)
    : QGraphicsObject(parent) {
    setAcceptedMouseButtons(Qt::NoButton);
}

void CenterTextItem::setText(const QString& text) {
    m_text = text;
    update();
}

void CenterTextItem::setFont(const QFont& font) {
    m_font = font;
    update();
}

void CenterTextItem::setTextColor(const std::optional<QColor>& color) {
    m_color = color;
    update();
}

void CenterTextItem::setAlignment(Qt::Alignment alignment) {
    m_alignment = alignment;
    update();
}

void CenterTextItem::setUnderline(bool on) {
    m_underline = on;
    update();
}

void CenterTextItem::setFrame(const QRectF& frame) {
    if (frame.size() != m_size) {
        prepareGeometryChange();
        m_size = frame.size();
        setTransformOriginPoint(boundingRect().center());
    }
    setPos(frame.topLeft());
}

void CenterTextItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    const QColor color = m_color.value_or(QColor(Qt::white));
    painter->setFont(m_font);
    painter->setPen(color);
    const int flags = int(m_alignment) | (m_wrap ? int(Qt::TextWordWrap) : 0);
    painter->drawText(boundingRect(), flags, m_text);
    if (m_underline) {
        const qreal y = m_size.height() - kUnderlineThickness;
        painter->setPen(QPen(color, kUnderlineThickness, Qt::SolidLine, Qt::FlatCap));
        painter->drawLine(QPointF(0, y), QPointF(m_size.width(), y));
    }
}

} // namespace qv
