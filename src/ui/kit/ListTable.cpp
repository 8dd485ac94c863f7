/*
 * Turns a caller's table widget into a bare list and draws the arrow that a row may end with. Both
 * functions are static and keep nothing between calls, so setUp() is called once for each table.
 */
#include "ui/kit/ListTable.h"

#include <QHeaderView>
#include <QPainter>
#include <QTableWidget>

namespace qv {

void ListTable::setUp(QTableWidget* table) {
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->setShowGrid(false);
    table->setFrameShape(QFrame::NoFrame);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->setTabKeyNavigation(false);
}

QPixmap ListTable::chevron(int side, qreal penWidth) {
    // With side 12 the pixmap holds 24 by 24 pixels, but at ratio 2 the painter works in 0 to 12
    // points, so the fractions of side below need no doubling.
    QPixmap pixmap(side * 2, side * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x8e, 0x8e, 0x93), penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const qreal s = side;
    p.drawPolyline(
        QPolygonF({QPointF(s * 0.35, s * 0.2), QPointF(s * 0.68, s * 0.5), QPointF(s * 0.35, s * 0.8)}));
    return pixmap;
}

} // namespace qv
