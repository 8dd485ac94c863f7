#pragma once

#include <QPointF>
#include <QRectF>

namespace qv {

// The table is computed y-up with counter-clockwise angles; the scene is y-down and clockwise.
// Every conversion goes through here, once, with the height of the view that holds the item.
class TableSpace {
public:
    static QPointF toScene(const QPointF& point, qreal height) { return {point.x(), height - point.y()}; }
    static QRectF toScene(const QRectF& rect, qreal height) {
        return {rect.x(), height - rect.y() - rect.height(), rect.width(), rect.height()};
    }
    static qreal toSceneAngle(qreal degrees) { return -degrees; }
};

} // namespace qv
