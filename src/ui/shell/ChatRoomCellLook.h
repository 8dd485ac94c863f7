#pragma once

#include <QColor>

class QLabel;

namespace qv {

// The bubble and box looks the chat room's rows share, and the margins their heights assume.
class ChatRoomCellLook {
public:
    // The free space beside another player's bubble and the avatar column before it.
    static constexpr int kOtherTrailing = 75;
    static constexpr int kOtherLeading = 50;
    // The free space before an own bubble, and after it.
    static constexpr int kOwnLeading = 75;
    static constexpr int kOwnTrailing = 5;
    // The icon column before a notice.
    static constexpr int kSystemLeading = 37;

    ChatRoomCellLook() = delete;

    // A rounded bubble; outlined draws the 1-point frame in the text colour of moderated rows.
    static void applyBubble(QLabel* label, const QColor& background, const QColor& text, bool outlined);
    // A notice's box: clear, framed in green.
    static void applyFramedBox(QLabel* label);
    // The blue-green of the player's own bubbles.
    static QColor ownBubbleColor();
};

} // namespace qv
