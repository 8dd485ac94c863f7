/*
 * Reduces four corner flags to a bit mask and picks the flags for a quoting bubble.
 */
#include "chat/RoundedCorners.h"

namespace qv {

int RoundedCorners::cornerMask() const {
    const int square = !topLeft + !topRight + !bottomLeft + !bottomRight;
    if (square != 1)
        return 15;
    if (!topLeft)
        return 11;
    if (!topRight)
        return 7;
    if (!bottomLeft)
        return 14;
    return 13;
}

RoundedCorners RoundedCorners::forQuote(bool messageMine, std::optional<bool> quotedMine) {
    if (!quotedMine)
        return {};
    // The flags follow declaration order, so the last one squares bottom-right, which cornerMask
    // turns into 13.
    if (*quotedMine)
        return {true, true, true, false};
    if (messageMine)
        return {};
    return {false, true, true, true};
}

} // namespace qv
