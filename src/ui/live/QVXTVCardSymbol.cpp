/*
 * Turns the stored card into coloured text in a child label, rebuilt by refresh() after a new card
 * or a resize, while the widget itself paints the highlight border.
 */
#include "ui/live/QVXTVCardSymbol.h"

#include "live/LiveGeometry.h"
#include "ui/kit/BridgeDisplay.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/live/LiveTextField.h"

#include <QPainter>

namespace qv {

QVXTVCardSymbol::QVXTVCardSymbol(QWidget* parent)
    : QVXTVCardSymbolBase(parent) {
    m_label = new LiveTextField(this);
}

QColor QVXTVCardSymbol::red() {
    return QColor::fromRgbF(0.83f, 0.14f, 0.15f);
}

void QVXTVCardSymbol::showCard(const CardPtr& card) {
    QVXTVCardSymbolBase::showCard(card);
    refresh();
}

void QVXTVCardSymbol::setHighlighted(bool on) {
    m_highlighted = on;
    update();
}

void QVXTVCardSymbol::refresh() {
    const CardPtr c = card();
    if (!c) {
        m_label->setAttributedText(AttributedText());
        return;
    }
    switch (c->color()) {
    case 0:
    case 2:
        m_textColor = QColor(Qt::black);
        break;
    case 1:
    case 3:
        m_textColor = red();
        break;
    // An unknown suit number keeps the colour of the card before it, or falls back to the plain
    // text colour below when there was none.
    default:
        break;
    }
    const QFont font = UIDefs::qvLiveCardfontOfSize(m_fontSize);
    const std::optional<AttributedText> text = BridgeDisplay::stringForEntame(
        c->toString(), font, m_textColor.value_or(QVColors::textOnBackground()));
    m_label->setAttributedText(text.value_or(AttributedText()));
}

void QVXTVCardSymbol::resizeEvent(QResizeEvent* event) {
    QVXTVCardSymbolBase::resizeEvent(event);
    m_label->setGeometry(rect());
    m_fontSize = LiveGeometry::smallSymbolFontSize(width());
    refresh();
}

void QVXTVCardSymbol::paintEvent(QPaintEvent*) {
    if (!m_highlighted)
        return;
    QPainter p(this);
    p.setPen(QPen(QVColors::red(), 2));
    p.setBrush(Qt::NoBrush);
    // The pen is 2 wide and centred on its path, so moving the path in by 1 keeps the border
    // inside: a 40 by 24 widget gets a path from 1,1 to 39,23.
    p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

} // namespace qv
