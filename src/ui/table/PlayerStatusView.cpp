/*
 * Draws a small round dot whose colour follows the player's status, without a part in mouse
 * handling.
 */
#include "ui/table/PlayerStatusView.h"

#include "ui/kit/QVColors.h"

#include <QPainter>

namespace qv {

PlayerStatusView::PlayerStatusView(QGraphicsItem* parent)
    : QGraphicsItem(parent) {
    // With no button accepted, presses go on to the items beneath the dot.
    setAcceptedMouseButtons(Qt::NoButton);
}

QColor PlayerStatusView::colorForStatus(qint64 status) {
    if (status == 0)
        return QVColors::vulColorRed();
    if (status == 1)
        return QVColors::vulColorGreen();
    return QVColors::averageGrey();
}

void PlayerStatusView::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(colorForStatus(m_status));
    // The inset keeps the smoothed edge inside boundingRect().
    painter->drawEllipse(boundingRect().adjusted(1, 1, -1, -1));
}

} // namespace qv
