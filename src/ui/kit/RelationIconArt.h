#pragma once

#include <QRectF>
#include <QSize>
#include <QString>

class QPainter;

namespace qv {

// The pictures of the relation buttons on a player's page (friend, follow, block, message), drawn
// with QPainter at any size on a clear ground; the "-off" ones in grey.
class RelationIconArt {
public:
    RelationIconArt() = delete;

    // The drawing's own size in points; an invalid size for an unknown name.
    static QSize naturalSize(const QString& name);
    // False, drawing nothing, for an unknown name.
    static bool draw(QPainter& painter, const QRectF& rect, const QString& name);
};

} // namespace qv
