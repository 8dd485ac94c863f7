/*
 * Paints one orange triangle whose shape TricksViewerRows derives from the player position and the
 * widget's size; with no position set, nothing is painted.
 */
#include "ui/table/CustomArrowView.h"

#include "game/TricksViewerRows.h"
#include "ui/kit/QVColors.h"

#include <QPainter>

namespace qv {

CustomArrowView::CustomArrowView(QWidget* parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(20, 20);
}

void CustomArrowView::setPlayerPosition(std::optional<qint64> position) {
    m_playerPosition = position;
    update();
}

void CustomArrowView::paintEvent(QPaintEvent*) {
    if (!m_playerPosition)
        return;
    // The flip below turns y 5 into 15 when the widget is 20 high.
    QPolygonF triangle = TricksViewerRows::triangle(*m_playerPosition, size());
    // The triangles are given y-up.
    for (QPointF& p : triangle)
        p.setY(height() - p.y());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QVColors::orange());
    painter.drawPolygon(triangle);
}

} // namespace qv
