#pragma once

#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

class QPainter;

namespace qv {

// Our own small pictures (suits, badges, tool icons), drawn with QPainter at any size.
// Monochrome tool icons are dark on clear so that callers can tint them.
class IconArt {
public:
    IconArt() = delete;

    static QStringList names();
    // The drawing's own size in points; an invalid size for an unknown name.
    static QSize naturalSize(const QString& name);
    // False, drawing nothing, for an unknown name.
    static bool draw(QPainter& painter, const QRectF& rect, const QString& name);
};

} // namespace qv
