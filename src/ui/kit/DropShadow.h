#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointF>

class QPainter;

namespace qv {

// QPainter has no shadows: a shape's soft shadow, drawn before the shape itself.
class DropShadow {
public:
    DropShadow() = delete;

    // offset is in screen space (y down); blur is the toolkit's blur radius.
    static void draw(QPainter& painter, const QPainterPath& shape, const QPointF& offset, qreal blur,
                     const QColor& color);
};

} // namespace qv
