#pragma once

#include "ui/kit/CardArt.h"

#include <QColor>

class QPainter;

namespace qv {

// The figures of the court cards, drawn as printed courts are.
class CourtFigureArt {
public:
    CourtFigureArt() = delete;

    // The figure of a jack, queen or king, on the base card and in the suit's colour.
    static void draw(QPainter& painter, const CardArt::Face& face, const QColor& color);
};

} // namespace qv
