/*
 * Draws a button entirely by itself, first an optional rounded plate and then the title, and
 * derives its natural size from the title and the paddings. Since the painting does not call the
 * base class, the style's frame, icon and focus marks do not appear. Setters that affect the size
 * notify the layout, while those that affect only the look request a repaint.
 */
#include "ui/chat/InsetButton.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace qv {

InsetButton::InsetButton(QWidget* parent)
    : QPushButton(parent) {
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

InsetButton::InsetButton(const QRect& frame, QWidget* parent)
    : InsetButton(parent) {
    setGeometry(frame);
}

void InsetButton::setHorizontalPadding(qreal padding) {
    m_horizontalPadding = padding;
    // Makes the layout ask for sizeHint() again; without it the button would keep its old size.
    updateGeometry();
}

void InsetButton::setVerticalPadding(qreal padding) {
    m_verticalPadding = padding;
    updateGeometry();
}

void InsetButton::setBackgroundColor(const QColor& color) {
    m_backgroundColor = color;
    update();
}

void InsetButton::setCornerRadius(qreal radius) {
    m_cornerRadius = radius;
    update();
}

void InsetButton::setTitleColor(const QColor& color) {
    m_titleColor = color;
    update();
}

void InsetButton::setTitleAlignment(Qt::Alignment alignment) {
    m_titleAlignment = alignment;
    update();
}

QSize InsetButton::titleSize() const {
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text()), metrics.height()};
}

QSize InsetButton::sizeHint() const {
    const QSize title = titleSize();
    // A title 40 wide with a padding of 16 gives 56, which leaves 8 on either side when the title
    // is centred.
    return {title.width() + int(std::lround(m_horizontalPadding)),
            title.height() + int(std::lround(m_verticalPadding))};
}

void InsetButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_backgroundColor.isValid()) {
        QPainterPath plate;
        plate.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
        // The darker plate is the only sign of a press, as the style draws nothing here.
        p.fillPath(plate, isDown() ? m_backgroundColor.darker(115) : m_backgroundColor);
    }
    // A left-aligned title keeps half the padding before it, so it never touches the plate's edge.
    const qreal lead = (m_titleAlignment & Qt::AlignLeft) ? m_horizontalPadding / 2 : 0;
    p.setPen(m_titleColor);
    p.setFont(font());
    // Only the horizontal part of the title alignment is used; vertically the title is always
    // centred.
    p.drawText(QRectF(rect()).adjusted(lead, 0, 0, 0),
               int((m_titleAlignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter) | Qt::TextSingleLine,
               text());
}

} // namespace qv
