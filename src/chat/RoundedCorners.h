#pragma once

#include <optional>

namespace qv {

// Which corners of a message bubble are rounded; a bubble has at most one square corner.
struct RoundedCorners {
    bool topLeft = true;
    bool topRight = true;
    bool bottomLeft = true;
    bool bottomRight = true;

    bool operator==(const RoundedCorners&) const = default;

    // Bits 1 bottom-left, 2 bottom-right, 4 top-left, 8 top-right. One square corner leaves its bit
    // out; any other set (none or two or more square) rounds all four: 15.
    int cornerMask() const;
    bool isRounded(int bit) const { return (cornerMask() & bit) != 0; }

    // The bubble of a message that quotes another: the corner next to the quoted author's side is
    // square. No quoted author rounds every corner.
    static RoundedCorners forQuote(bool messageMine, std::optional<bool> quotedMine);
};

} // namespace qv
