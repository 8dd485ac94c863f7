#pragma once

#include <QColor>
#include <QImage>

namespace qv::test {

// How many pixels of a picture are in the red of hearts and diamonds, and how many in dark ink.
struct Inks {
    qint64 red = 0;
    qint64 dark = 0;
};

inline Inks inksOf(const QImage& image) {
    Inks inks;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 150 && c.green() < 110 && c.blue() < 110)
                ++inks.red;
            else if (c.lightness() < 100)
                ++inks.dark;
        }
    return inks;
}

} // namespace qv::test
