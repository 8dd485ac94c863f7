/*
 * Scales a picture's height from the sender's proportions: 400 by 300 at width 200 gives 150,
 * while 100 by 1000 is held to 800.
 */
#include "chat/ChatPicture.h"

#include <algorithm>

namespace qv {

qreal ChatPicture::pictureHeight(std::optional<qint64> mediaWidth, std::optional<qint64> mediaHeight,
                                 qreal width) {
    if (mediaWidth.value_or(0) > 0 && mediaHeight.value_or(0) > 0)
        return width * std::clamp(qreal(*mediaHeight) / qreal(*mediaWidth), kMinRatio, kMaxRatio);
    return width;
}

} // namespace qv
