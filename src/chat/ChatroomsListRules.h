#pragma once

#include "records/ChatRoom.h"

#include <QList>
#include <QString>

#include <optional>

namespace qv {

// What the chat-rooms list decides without its widgets: which room stays selected across a
// refresh and which one the conversation beside it shows, and when scrolling asks for more rooms.
// Selection goes by room ID, since rows move whenever a room gets a message.
class ChatroomsListRules {
public:
    ChatroomsListRules() = delete;

    // The room a refresh means to select, decided before the rows change.
    struct Pick {
        std::optional<QString> chatroomID;
        // A room handed over by the new-chat screen: the conversation learns it once its row is there.
        bool showAfterReload = false;
        // A room the controller wants focused: the conversation shows it at once.
        ChatRoomPtr showNow;
        // The handed-over room was taken and is forgotten by the controller.
        bool takesTmpChatroom = false;
    };
    // The handed-over room first, then the room given, then the row selected so far.
    static Pick pick(const ChatRoomPtr& tmpChatroom, const ChatRoomPtr& given,
                     const std::optional<QString>& selectedID);

    // The selection once the rows are there.
    struct Placement {
        enum class Show { nothing, row, none };
        // The row to select in place of any other; none leaves no row selected.
        std::optional<int> row;
        // What the conversation is told: nothing more, the selected row's room, or no room.
        Show show = Show::nothing;
    };
    static Placement place(const Pick& pick, const QList<ChatRoomPtr>& rooms);

    static std::optional<int> indexOfChatroom(const QList<ChatRoomPtr>& rooms, const QString& chatroomID);

    // The visible part reaches within one point of the end of the rows.
    static bool isScrolledToBottom(int y, int documentHeight, int visibleHeight);
    // A further page is worth asking for: rows are listed, the total is known and not reached yet, and
    // no page is on its way.
    static bool canLoadMore(std::optional<qint64> listed, qint64 total, bool loading);
};

} // namespace qv
