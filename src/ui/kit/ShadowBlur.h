#pragma once

#include <QtGlobal>

#include <vector>

namespace qv {

// The soft edge of a button's shadow: three box passes each way over an 8-bit mask of w by h,
// nothing beyond its edges, close to a Gaussian of the given sigma.
class ShadowBlur {
public:
    ShadowBlur() = delete;

    static void blur(std::vector<quint8>& mask, int w, int h, qreal sigma);
    // The same pixels as blur(). A straight edge makes long runs of like rows or columns, which stay
    // alike through the passes: each run is blurred as long as the passes reach into it, then drawn
    // out again.
    static void blurFolded(std::vector<quint8>& mask, int w, int h, qreal sigma);
};

} // namespace qv
