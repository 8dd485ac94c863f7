/*
 * Paints a flat selector button by hand from two stored colours and the button's pressed state.
 * The setters store a value and ask for a repaint; paintEvent() then draws the wash and outline
 * first and the title over them.
 */
#include "ui/teams/QVXButtonCellTeamRanking.h"

#include "ui/kit/UIDefs.h"

#include <QPainter>

namespace qv {

QVXButtonCellTeamRanking::QVXButtonCellTeamRanking(QWidget* parent)
    : QAbstractButton(parent) {
    setFont(UIDefs::fontOfSize(16));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void QVXButtonCellTeamRanking::setAttributedTitle(const QString& title, const QColor& color) {
    m_titleColor = color;
    setText(title);
    // QAbstractButton::setText() returns early when the text is unchanged, so a change of colour
    // alone needs this repaint.
    update();
}

void QVXButtonCellTeamRanking::setBorderColor(const QColor& color) {
    m_borderColor = color;
    update();
}

QColor QVXButtonCellTeamRanking::washColor() const {
    return isDown() ? QColor::fromRgbF(1, 1, 1, 0.5f) : QColor(Qt::transparent);
}

void QVXButtonCellTeamRanking::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side puts the one-pixel outline on pixel centres: a width of 170
    // gives edges at 0.5 and 169.5.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(m_borderColor, 1));
    p.setBrush(washColor());
    p.drawRoundedRect(frame, kRadius, kRadius);
    p.setPen(m_titleColor);
    p.setFont(font());
    // The elision width takes off the same 6 pixels a side as the text rectangle: a button 170
    // wide leaves 158 for the title.
    p.drawText(rect().adjusted(6, 0, -6, 0), Qt::AlignCenter | Qt::TextSingleLine,
               fontMetrics().elidedText(text(), Qt::ElideMiddle, width() - 12));
}

} // namespace qv
