#pragma once

#include <QColor>
#include <QPixmap>

namespace qv {

// Image helpers shared by the screens.
class QVXHelper {
public:
    QVXHelper() = delete;

    // The picture's shape in one colour: every pixel keeps its alpha and takes the colour (a
    // translucent colour lets the picture show through). Null for a null picture.
    static QPixmap ipMaskedImage(const QPixmap& image, const QColor& color);
};

} // namespace qv
