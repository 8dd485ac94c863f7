#pragma once

#include <QtGlobal>

#include <optional>

namespace qv {

// How tall a message's picture is drawn.
class ChatPicture {
public:
    static constexpr qreal kWidth = 200;
    // The size comes from the sender: a row is never more than this many widths tall or less
    // than this fraction of one.
    static constexpr qreal kMaxRatio = 4;
    static constexpr qreal kMinRatio = 0.125;

    ChatPicture() = delete;

    // The picture's proportions (within the bounds above) at that width when the message gives a
    // positive width and height; otherwise a square, never what an earlier message left.
    static qreal pictureHeight(std::optional<qint64> mediaWidth, std::optional<qint64> mediaHeight,
                               qreal width = kWidth);
};

} // namespace qv
