/*
 * Keeps a container's room list up to date by changing the shared ChatRoom objects in place, and
 * works out selection and layout from them. updateAvailability has to run before rowHeight is
 * asked, because the height depends on the stored available flag. applyIncoming and
 * updateUnreadCount change the unread counts that reloadCount reads. Null rooms in the list are
 * skipped.
 */
#include "chat/ChatRoomContainerRules.h"

#include <algorithm>

namespace qv {

bool ChatRoomContainerRules::isAvailable(const ChatRoom& room, qint64 nbPlayedDeals) {
    const std::optional<qint64> deal = room.commentedDealIndex();
    // A room tied to no deal is open to everyone. For a room on deal 5, 4 played deals keep it
    // closed and 5 open it.
    return !deal || nbPlayedDeals == -1 || nbPlayedDeals >= *deal;
}

void ChatRoomContainerRules::updateAvailability(const Rooms& rooms, qint64 nbPlayedDeals) {
    for (const ChatRoomPtr& room : rooms)
        if (room)
            room->setAvailable(isAvailable(*room, nbPlayedDeals));
}

std::optional<qsizetype>
ChatRoomContainerRules::initialSelection(const Rooms& rooms, qsizetype selectedIndex,
                                         const std::optional<QString>& initialChatRoom) {
    if (rooms.isEmpty())
        return std::nullopt;
    if (selectedIndex != 0)
        return selectedIndex;
    // An initial ID that matches no room gives no selection; the first room is chosen only when no
    // ID was asked for.
    if (initialChatRoom) {
        std::optional<qsizetype> match;
        for (qsizetype i = 0; i < rooms.size(); ++i)
            if (rooms.at(i) && rooms.at(i)->ID() == *initialChatRoom)
                match = i;
        return match;
    }
    return 0;
}

bool ChatRoomContainerRules::applyIncoming(const Rooms& rooms, const ChatMessagePtr& message,
                                           qint64 categoryID) {
    if (!message || categoryID == kLiveCategory)
        return false;
    bool changed = false;
    for (const ChatRoomPtr& room : rooms) {
        if (!room || room->ID() != message->chatroomID())
            continue;
        // Without a date the message cannot be older; its room keeps its last change date.
        if (room->updateDate() && message->date() && *message->date() < *room->updateDate())
            continue;
        room->setLastMessage(message);
        if (message->date())
            room->setUpdateDate(message->date());
        room->setNbUnreadMessages(room->nbUnreadMessages() + 1);
        changed = true;
    }
    return changed;
}

// The count replaces the old one, unlike applyIncoming, which adds one; the answer says that a
// room was found, not that its count differed.
bool ChatRoomContainerRules::updateUnreadCount(const Rooms& rooms, const QString& chatroomID, qint64 count) {
    bool matched = false;
    for (const ChatRoomPtr& room : rooms)
        if (room && room->ID() == chatroomID) {
            room->setNbUnreadMessages(count);
            matched = true;
        }
    return matched;
}

std::optional<qint64> ChatRoomContainerRules::reloadCount(const Rooms& rooms, const QString& shownRoomID) {
    // The first room with the ID decides: 3 unread messages ask for 23, and 0 asks for no reload.
    for (const ChatRoomPtr& room : rooms)
        if (room && room->ID() == shownRoomID)
            return room->nbUnreadMessages() > 0 ? std::optional(room->nbUnreadMessages() + kReloadExtra)
                                                : std::nullopt;
    return std::nullopt;
}

qreal ChatRoomContainerRules::rowHeight(const ChatRoom& room, qreal width, const QFont& font,
                                        const TextMeasurer& measure) {
    if (!room.available() || !room.lastMessage())
        return kClosedRowHeight;
    const std::optional<QString>& body = room.lastMessage()->body();
    if (!body)
        return kNoBodyRowHeight;
    // The text is measured 28 narrower than the row, and 26 is added to its height: 40 gives 66,
    // while 70 would give 96 and is held to 88.
    const qreal text = measure(body->trimmed(), font, width - 26 - 2).height();
    return std::min(kMaxRowHeight, text + 24 + 2);
}

ChatRoomContainerRules::SideBar ChatRoomContainerRules::toggledSideBar(int scrollViewLeading,
                                                                       int sideBarTrailing, int width) {
    // Exactly one pair counts as closed: for a width of 300, 0 and 300 turn into 300 and 0. Any
    // other pair, such as one caught midway, returns to 0 and 300.
    if (scrollViewLeading == 0 && sideBarTrailing == width)
        return {width, 0, true};
    return {0, width, false};
}

} // namespace qv
