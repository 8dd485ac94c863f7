/*
 * Draws a short text inside a frame with a QTextLayout that is kept between paints. The setters
 * for text, font, alignment and wrapping only mark the layout stale; the next paint or textRect
 * call runs layOut, which breaks the lines and places them. Colour and underline are applied while
 * painting, so changing them leaves the layout valid. A new frame size also makes it stale, while
 * a mere move does not.
 */
#include "ui/table/CenterTextItem.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace qv {

CenterTextItem::CenterTextItem(QGraphicsItem* parent)
    : QGraphicsObject(parent) {
    setAcceptedMouseButtons(Qt::NoButton);
}

void CenterTextItem::setText(const QString& text) {
    m_text = text;
    m_laidOut = false;
    update();
}

void CenterTextItem::setFont(const QFont& font) {
    m_font = font;
    m_laidOut = false;
    update();
}

void CenterTextItem::setTextColor(const std::optional<QColor>& color) {
    m_color = color;
    update();
}

void CenterTextItem::setAlignment(Qt::Alignment alignment) {
    m_alignment = alignment;
    m_laidOut = false;
    update();
}

void CenterTextItem::setWordWrap(bool wrap) {
    m_wrap = wrap;
    m_laidOut = false;
    update();
}

void CenterTextItem::setUnderline(bool on) {
    m_underline = on;
    update();
}

void CenterTextItem::setFrame(const QRectF& frame) {
    // A move alone skips this branch and keeps the laid-out lines. Qt must be told before the
    // bounding rectangle changes, so prepareGeometryChange comes ahead of the new size.
    if (frame.size() != m_size) {
        prepareGeometryChange();
        m_size = frame.size();
        m_laidOut = false;
        setTransformOriginPoint(boundingRect().center());
    }
    setPos(frame.topLeft());
}

QRectF CenterTextItem::textRect() {
    if (!m_laidOut)
        layOut();
    return m_textRect;
}

void CenterTextItem::layOut() {
    // The painter's own rules for a text in a rectangle: lines on whole pixels after the font's
    // leading, each aligned across on its own, the block aligned down as a whole.
    QString text = m_text;
    // QTextLayout starts a new line at a line separator, not at a newline character.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    m_layout.setText(text);
    m_layout.setFont(m_font);
    m_layout.setCacheEnabled(true);
    const qreal leading = QFontMetricsF(m_font).leading();
    // Without wrapping the width is so large that in practice only the separators break a line.
    const qreal lineWidth = m_wrap ? qMax<qreal>(0, m_size.width()) : 0x01000000;
    // Starting at minus the leading cancels the leading added before the first line, which thus
    // lands at 0; with a leading of 1.5 and a line height of 15, the second line lands at
    // ceil(16.5) = 17.
    qreal height = -leading;
    m_layout.beginLayout();
    for (QTextLine line = m_layout.createLine(); line.isValid(); line = m_layout.createLine()) {
        line.setLineWidth(lineWidth);
        height = std::ceil(height + leading);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    m_layout.endLayout();
    qreal top = 0;
    if (m_alignment & Qt::AlignBottom)
        top = m_size.height() - height;
    else if (m_alignment & Qt::AlignVCenter)
        top = (m_size.height() - height) / 2;
    m_textRect = QRectF();
    for (int i = 0; i < m_layout.lineCount(); ++i) {
        QTextLine line = m_layout.lineAt(i);
        const qreal advance = line.horizontalAdvance();
        qreal left = 0;
        if (m_alignment & Qt::AlignRight)
            left = m_size.width() - advance;
        else if (m_alignment & Qt::AlignHCenter)
            left = (m_size.width() - advance) / 2;
        line.setPosition(QPointF(left, top + line.position().y()));
        m_textRect |= QRectF(left, top + line.y(), line.naturalTextWidth(), line.height());
    }
    m_laidOut = true;
}

void CenterTextItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    const QColor color = m_color.value_or(QColor(Qt::white));
    if (!m_laidOut)
        layOut();
    painter->setFont(m_font);
    painter->setPen(color);
    // Text that does not fit is cut at the rectangle, as the painter does.
    const bool clip = !boundingRect().contains(m_textRect);
    if (clip) {
        painter->save();
        painter->setClipRect(boundingRect(), Qt::IntersectClip);
    }
    m_layout.draw(painter, QPointF(0, 0));
    if (clip)
        painter->restore();
    if (m_underline) {
        const qreal y = m_size.height() - kUnderlineThickness;
        // The pen is centred on y, so at height 20 the line at 18 covers 17 to 19.
        painter->setPen(QPen(color, kUnderlineThickness, Qt::SolidLine, Qt::FlatCap));
        painter->drawLine(QPointF(0, y), QPointF(m_size.width(), y));
    }
}

} // namespace qv
