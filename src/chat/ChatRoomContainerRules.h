#pragma once

#include "records/ChatMessage.h"
#include "records/ChatRoom.h"

#include <QFont>
#include <QList>
#include <QSizeF>

#include <functional>
#include <optional>

namespace qv {

// The room list of a chat room container: which rooms are open, which one is shown first, how an
// incoming message and an unread count change the list, and how tall a room's row is.
class ChatRoomContainerRules {
public:
    using TextMeasurer = std::function<QSizeF(const QString& text, const QFont& font, qreal width)>;
    using Rooms = QList<ChatRoomPtr>;

    static constexpr qint64 kLiveCategory = 16;
    static constexpr qreal kClosedRowHeight = 30;
    static constexpr qreal kNoBodyRowHeight = 26;
    static constexpr qreal kMaxRowHeight = 88;
    // The shown room reloads its unread messages and this many more.
    static constexpr qint64 kReloadExtra = 20;

    ChatRoomContainerRules() = delete;

    // A deal's room opens once the player has played the deal; -1 played deals opens every room.
    static bool isAvailable(const ChatRoom& room, qint64 nbPlayedDeals);
    static void updateAvailability(const Rooms& rooms, qint64 nbPlayedDeals);
    // The row to select on appearing: the index when not 0, else the last room with the initial
    // ID, else the first; none when nothing fits.
    static std::optional<qsizetype> initialSelection(const Rooms& rooms, qsizetype selectedIndex,
                                                     const std::optional<QString>& initialChatRoom);
    // Counts a message in its room; whether any room changed. Live commentary counts nothing, and
    // a message older than the room's last change is already counted.
    static bool applyIncoming(const Rooms& rooms, const ChatMessagePtr& message, qint64 categoryID);
    static bool updateUnreadCount(const Rooms& rooms, const QString& chatroomID, qint64 count);
    // How many newest messages the shown room reloads after a refresh; none without unread ones.
    static std::optional<qint64> reloadCount(const Rooms& rooms, const QString& shownRoomID);
    static qreal rowHeight(const ChatRoom& room, qreal width, const QFont& font, const TextMeasurer& measure);

    struct SideBar {
        int scrollViewLeading = 0;
        int sideBarTrailing = 0;
        bool open = false;
    };
    // A press opens the side bar from its closed state (list at 0, bar out by its width) and
    // closes it from any other.
    static SideBar toggledSideBar(int scrollViewLeading, int sideBarTrailing, int width);
};

} // namespace qv
