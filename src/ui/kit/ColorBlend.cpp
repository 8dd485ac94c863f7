/*
 * Blends two colours by splitting each into an array of float components, mixing these slot by
 * slot and building a colour from the result. The same spec must go to componentsIn() and
 * fromComponents(), since it decides what each slot means. Colours of different spaces are first
 * brought to RGB, unless the caller turns that off.
 */
#include "ui/kit/ColorBlend.h"

#include <algorithm>
#include <array>

namespace qv {

namespace {

using Components = std::array<float, 5>;

bool rgbLike(QColor::Spec spec) {
    return spec == QColor::Rgb || spec == QColor::ExtendedRgb;
}

// Hue is -1 for greys; blending treats it as 0 so that a grey end does not jump.
Components componentsIn(const QColor& c, QColor::Spec spec) {
    // CMYK alone fills all five slots, with alpha last; the other spaces keep alpha in slot 3 and
    // leave slot 4 at 0.
    Components v{};
    switch (spec) {
    case QColor::Hsv: {
        const QColor h = c.toHsv();
        v = {std::max(0.0f, h.hsvHueF()), h.hsvSaturationF(), h.valueF(), h.alphaF(), 0};
        break;
    }
    case QColor::Hsl: {
        const QColor h = c.toHsl();
        v = {std::max(0.0f, h.hslHueF()), h.hslSaturationF(), h.lightnessF(), h.alphaF(), 0};
        break;
    }
    case QColor::Cmyk: {
        const QColor k = c.toCmyk();
        v = {k.cyanF(), k.magentaF(), k.yellowF(), k.blackF(), k.alphaF()};
        break;
    }
    default: {
        const QColor r = c.toRgb();
        v = {r.redF(), r.greenF(), r.blueF(), r.alphaF(), 0};
        break;
    }
    }
    return v;
}

QColor fromComponents(const Components& v, QColor::Spec spec) {
    switch (spec) {
    case QColor::Hsv:
        return QColor::fromHsvF(v[0], v[1], v[2], v[3]);
    case QColor::Hsl:
        return QColor::fromHslF(v[0], v[1], v[2], v[3]);
    case QColor::Cmyk:
        return QColor::fromCmykF(v[0], v[1], v[2], v[3], v[4]);
    default:
        return QColor::fromRgbF(v[0], v[1], v[2], v[3]);
    }
}

} // namespace

QColor ColorBlend::colorForFadeBetweenFirstColor(const QColor& first, const QColor& second, double ratio) {
    return colorForFadeBetweenFirstColor(first, second, ratio, true);
}

QColor ColorBlend::colorForFadeBetweenFirstColor(const QColor& first, const QColor& second, double ratio,
                                                 bool compareColorSpaces) {
    QColor a = first;
    QColor b = second;
    const bool sameSpace = a.spec() == b.spec() || (rgbLike(a.spec()) && rgbLike(b.spec()));
    // With the comparison off, componentsIn() converts the second colour into the first one's
    // space instead.
    if (compareColorSpaces && !sameSpace) {
        a = colorConvertedToRGBA(a);
        b = colorConvertedToRGBA(b);
    }
    const double t = std::clamp(ratio, 0.0, 1.0);
    // The first colour is still invalid here when both were, or when the comparison was off; it
    // has no space of its own, so RGB stands in.
    const QColor::Spec spec = a.isValid() ? a.spec() : QColor::Rgb;
    const Components x = componentsIn(a, spec);
    const Components y = componentsIn(b, spec);
    Components out{};
    // From 0.2 to 0.6 at ratio 0.25 a component becomes 0.6 * 0.25 + 0.2 * 0.75 = 0.3.
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = float(y[i] * t + x[i] * (1 - t));
    return fromComponents(out, spec);
}

QColor ColorBlend::colorConvertedToRGBA(const QColor& color) {
    const QColor rgb = color.toRgb();
    const float alpha = color.isValid() ? color.alphaF() : 1.0f;
    // The integer channels limit red, green and blue to 256 levels, while alpha stays a float.
    return QColor::fromRgbF(rgb.red() / 255.0f, rgb.green() / 255.0f, rgb.blue() / 255.0f, alpha);
}

} // namespace qv
