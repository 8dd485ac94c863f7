#pragma once

#include <QPixmap>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

namespace qv {

// The pictures of the mode entrance screens, drawn in code: the world map behind each time zone,
// the elite and easy badges, the series header and the list arrows.
class ModesArt {
public:
    ModesArt() = delete;

    // The picture of a zone 0 to 3 (west America, east America, Europe and Africa, Asia and
    // Oceania): the map around the zone with its own part lit. Nothing for another index.
    static bool drawZone(QPainter& painter, const QRectF& rect, qint64 zone);
    // The longitudes a zone's picture lights, west to east; empty for another index.
    static std::pair<double, double> zoneLongitudes(qint64 zone);

    // "TOPS", "icon-faciles", "mac_bg-elites", "arrow-forward", "arrow-forward-grey"; null for
    // another name.
    static QPixmap named(const QString& name, const QSizeF& size);
};

} // namespace qv
