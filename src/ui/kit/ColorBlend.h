#pragma once

#include <QColor>

namespace qv {

// Blending between two colours, as the flat button darkens its bottom strip and screens fade tints.
class ColorBlend {
public:
    ColorBlend() = delete;

    // Ratio 0 gives first, 1 gives second; outside 0..1 it is clamped. Every component, alpha
    // included, is blended in the first colour's space.
    static QColor colorForFadeBetweenFirstColor(const QColor& first, const QColor& second, double ratio);
    // compareColorSpaces: colours of different spaces are both brought to 8-bit sRGB first.
    static QColor colorForFadeBetweenFirstColor(const QColor& first, const QColor& second, double ratio,
                                                bool compareColorSpaces);
    // 8-bit sRGB with the colour's own alpha; an invalid colour gives opaque black.
    static QColor colorConvertedToRGBA(const QColor& color);
};

} // namespace qv
