#pragma once

#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

class QPainter;

namespace qv {

// Our own country flags, drawn in code and simplified to what reads at list size. Named by the
// two-letter code alone; the registry gives them their "flag-" prefix.
class FlagArt {
public:
    FlagArt() = delete;

    static QStringList codes();
    // The drawing's own size in points; an invalid size for a code without a flag.
    static QSize naturalSize(const QString& code);
    // False, drawing nothing, for a code without a flag.
    static bool draw(QPainter& painter, const QRectF& rect, const QString& code);
};

} // namespace qv
