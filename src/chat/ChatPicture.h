#pragma once

#include <QtGlobal>

#include <optional>

namespace qv {

// How tall a message's picture is drawn.
class ChatPicture {
public:
    static constexpr qreal kWidth = 200;

    ChatPicture() = delete;

    // The picture's proportions at that width when the message gives a positive width and height;
    // otherwise a square, never what an earlier message left.
    static qreal pictureHeight(std::optional<qint64> mediaWidth, std::optional<qint64> mediaHeight,
                               qreal width = kWidth);
};

} // namespace qv
