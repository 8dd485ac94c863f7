#include "chat/ChatPicture.h"

namespace qv {

qreal ChatPicture::pictureHeight(std::optional<qint64> mediaWidth, std::optional<qint64> mediaHeight,
                                 qreal width) {
    if (mediaWidth.value_or(0) > 0 && mediaHeight.value_or(0) > 0)
        return width * qreal(*mediaHeight) / qreal(*mediaWidth);
    return width;
}

} // namespace qv
