/*
 * Draws and runs a two-state button. The flag, title, colour and radius live in the object.
 * updateTitle rebuilds the shown text from the title and the flag, and paintEvent draws from that
 * text and the flag. A left press flips the flag first and then goes either to the handler or to
 * the base class.
 */
#include "ui/kit/QVXToggleButton.h"

#include "platform/Localization.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

namespace qv {

QVXToggleButton::QVXToggleButton(QWidget* parent)
    : QAbstractButton(parent)
    , m_color(QVColors::red()) {
    setFont(UIDefs::buttonFontVerySmall());
    setAttribute(Qt::WA_TranslucentBackground);
    updateTitle();
}

void QVXToggleButton::setColor(const QColor& color) {
    m_color = color;
    update();
}

void QVXToggleButton::setTextColor(const QColor& color) {
    m_textColor = color;
    update();
}

void QVXToggleButton::setSelected(bool selected) {
    m_isSelected = selected;
    updateTitle();
}

void QVXToggleButton::setCornerRadius(int radius) {
    m_cornerRadius = radius == 0 ? 4 : radius;
    update();
}

// The box sign is part of the text, so a change of state changes the text's width and the size
// hint has to be asked for again. repaint draws at once, so a press is painted before its handler
// runs.
void QVXToggleButton::updateTitle() {
    const QString format = m_isSelected ? QStringLiteral("%@ \u2611") : QStringLiteral("%@ \u2610");
    setText(Localization::format(format, {m_titleStr}));
    updateGeometry();
    repaint();
}

// A pen is centred on its path, so half its width would fall outside the widget. With thickness 1,
// a 100 by 30 button gets an outline from (0.5, 0.5) to (99.5, 29.5).
QRectF QVXToggleButton::outlineRect() const {
    const qreal t = m_borderThickness / 2.0;
    return QRectF(rect()).adjusted(t, t, -t, -t);
}

// Gives the top left of the text, not its baseline; paintEvent adds the ascent. In a height of 32
// with line spacing 20 and ascent plus descent 18, y is 16 - 10 - 1 = 5.
QPointF QVXToggleButton::titlePoint() const {
    const QFontMetricsF fm(font());
    const float w = float(fm.horizontalAdvance(text()));
    const float h = float(fm.lineSpacing());
    const float a = float(fm.ascent() + fm.descent());
    return {float(width()) / 2 - w / 2, float(height()) / 2 - h / 2 - (h - a) / 2};
}

QSize QVXToggleButton::sizeHint() const {
    const QFontMetricsF fm(font());
    return {qCeil(fm.horizontalAdvance(text()) + 20), qCeil(fm.lineSpacing() + 12)};
}

void QVXToggleButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = outlineRect();
    const qreal radius = m_cornerRadius;
    p.setPen(QPen(m_color, m_borderThickness));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r, radius, radius);
    p.setPen(Qt::NoPen);
    if (isDown()) {
        QColor wash = m_color;
        wash.setAlphaF(0.3f);
        p.setBrush(wash);
        p.drawRoundedRect(r, radius, radius);
    }
    // Painted after the wash and before the title, which then changes from the tint to the text
    // colour.
    if (m_isSelected) {
        p.setBrush(m_color);
        p.drawRoundedRect(r, radius, radius);
    }
    p.setFont(font());
    p.setPen(titleColor());
    const QFontMetricsF fm(font());
    const QPointF at = titlePoint();
    p.drawText(QPointF(at.x(), at.y() + fm.ascent()), text());
}

void QVXToggleButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractButton::mousePressEvent(event);
        return;
    }
    setSelected(!m_isSelected);
    // With a handler the base class never sees the press, so it emits no clicked signal for it.
    if (m_handler) {
        event->accept();
        m_handler(this);
        return;
    }
    QAbstractButton::mousePressEvent(event);
}

} // namespace qv
