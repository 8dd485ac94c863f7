#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>

#include <optional>

namespace qv {

// A picture made into an avatar: its centred square, scaled to a fixed side, as JPEG. Cropped
// rather than stretched, so that a face keeps its proportions.
class AvatarJpeg {
public:
    AvatarJpeg() = delete;

    static constexpr int kSide = 256;
    static constexpr int kQuality = 70;

    // The largest square centred in a picture of that size.
    static QRect centredSquare(const QSize& size);
    // None for a null picture or when the encoding fails.
    static std::optional<QByteArray> fromImage(const QImage& picture, int side = kSide,
                                               int quality = kQuality);
    // None when the bytes do not decode as a picture.
    static std::optional<QByteArray> fromData(const QByteArray& raw, int side = kSide,
                                              int quality = kQuality);
};

} // namespace qv
