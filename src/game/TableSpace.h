#pragma once

#include <QPointF>
#include <QRectF>

namespace qv {

// The card table is laid out with y upwards and counter-clockwise angles; the scene has y
// downwards and clockwise angles. Every conversion between the two goes through here.
class TableSpace {
public:
    TableSpace() = delete;

    // A point of a board height high.
    static QPointF toScene(const QPointF& point, qreal boardHeight) {
        return {point.x(), boardHeight - point.y()};
    }
    static QPointF fromScene(const QPointF& point, qreal boardHeight) { return toScene(point, boardHeight); }
    static QRectF toScene(const QRectF& rect, qreal boardHeight) {
        return {rect.x(), boardHeight - rect.y() - rect.height(), rect.width(), rect.height()};
    }
    // A displacement (no origin involved).
    static QPointF toSceneOffset(const QPointF& offset) { return {offset.x(), -offset.y()}; }
    static qreal toSceneAngle(qreal degrees) { return degrees == 0 ? 0.0 : -degrees; }
    static qreal toTableAngle(qreal sceneDegrees) { return sceneDegrees == 0 ? 0.0 : -sceneDegrees; }
};

} // namespace qv
