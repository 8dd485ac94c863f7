/*
 * Turns a picture into avatar JPEG bytes: fromData decodes and hands over to fromImage, which
 * crops to the centred square, scales it, lays it on white and encodes it. A failure at any step
 * gives an empty optional.
 */
#include "ui/kit/AvatarJpeg.h"

#include <QBuffer>
#include <QPainter>

#include <algorithm>

namespace qv {

// A 300 x 200 picture gives side 200 at x 50, y 0; an odd leftover pixel is dropped by the integer
// division.
QRect AvatarJpeg::centredSquare(const QSize& size) {
    const int side = std::min(size.width(), size.height());
    return {(size.width() - side) / 2, (size.height() - side) / 2, side, side};
}

std::optional<QByteArray> AvatarJpeg::fromImage(const QImage& picture, int side, int quality) {
    if (picture.isNull() || side <= 0)
        return std::nullopt;
    // White under any transparency: JPEG has none.
    QImage square(picture.copy(centredSquare(picture.size()))
                      .scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    QImage flat(side, side, QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        // The inner block ends the painter before flat is read for encoding.
        QPainter painter(&flat);
        painter.drawImage(0, 0, square);
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    if (!buffer.open(QIODevice::WriteOnly) || !flat.save(&buffer, "JPEG", quality))
        return std::nullopt;
    return jpeg;
}

std::optional<QByteArray> AvatarJpeg::fromData(const QByteArray& raw, int side, int quality) {
    QImage picture;
    if (raw.isEmpty() || !picture.loadFromData(raw))
        return std::nullopt;
    return fromImage(picture, side, quality);
}

} // namespace qv
