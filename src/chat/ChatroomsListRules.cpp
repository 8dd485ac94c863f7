/*
 * Works out the list's selection in two steps around a refresh: pick() settles on a room ID before
 * the rows change, and place() turns it into a row of the new list. The same Pick has to be passed
 * to both steps. Nothing is stored here, so the caller applies the results.
 */
#include "chat/ChatroomsListRules.h"

namespace qv {

ChatroomsListRules::Pick ChatroomsListRules::pick(const ChatRoomPtr& tmpChatroom, const ChatRoomPtr& given,
                                                  const std::optional<QString>& selectedID) {
    Pick out;
    if (tmpChatroom) {
        out.chatroomID = tmpChatroom->ID();
        out.showAfterReload = true;
        out.takesTmpChatroom = true;
    } else if (given) {
        out.chatroomID = given->ID();
        out.showNow = given;
    } else {
        out.chatroomID = selectedID;
    }
    return out;
}

ChatroomsListRules::Placement ChatroomsListRules::place(const Pick& pick, const QList<ChatRoomPtr>& rooms) {
    Placement out;
    const std::optional<int> found =
        pick.chatroomID ? indexOfChatroom(rooms, *pick.chatroomID) : std::optional<int>();
    if (found) {
        out.row = found;
        // A room that was merely selected before, or already shown through showNow, needs no
        // second word to the conversation.
        out.show = pick.showAfterReload ? Placement::Show::row : Placement::Show::nothing;
    } else if (rooms.isEmpty()) {
        out.show = Placement::Show::none;
    } else {
        // The wanted room is gone or none was wanted, so the first row takes over and the
        // conversation has to follow it.
        out.row = 0;
        out.show = Placement::Show::row;
    }
    return out;
}

std::optional<int> ChatroomsListRules::indexOfChatroom(const QList<ChatRoomPtr>& rooms,
                                                       const QString& chatroomID) {
    for (int i = 0; i < rooms.size(); ++i)
        if (rooms.at(i) && rooms.at(i)->ID() == chatroomID)
            return i;
    return std::nullopt;
}

bool ChatroomsListRules::isScrolledToBottom(int y, int documentHeight, int visibleHeight) {
    // With 1000 of content and 400 visible, y counts as the bottom from 599 on. Content shorter
    // than the view counts at y = 0.
    return y >= documentHeight - visibleHeight - 1;
}

bool ChatroomsListRules::canLoadMore(std::optional<qint64> listed, qint64 total, bool loading) {
    return !loading && listed && total != -1 && *listed < total;
}

} // namespace qv
