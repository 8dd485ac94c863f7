#pragma once

#include "chat/ChatroomInterval.h"
#include "records/ChatRoom.h"

#include <QList>
#include <QString>

#include <optional>

namespace qv {

// The chat rooms a container opens with: a tournament's rooms (deal result, private tournament
// detail) or the one commentary room of a live broadcast.
struct ChatRoomsSetup {
    QString initialChatRoom;
    QString tournamentID;
    bool canModerate = false;
    QList<ChatRoomPtr> chatRooms;
    QString chatName;
    qint64 nbPlayedDeals = 0;
    qint64 categoryID = -1;
    // Live commentary: both titles hidden, its own empty-room text, a window of message IDs.
    bool hideTitle = false;
    bool hideSubTitle = false;
    bool inputEnabled = true;
    qreal chatInputHeightMax = 300;
    std::optional<QString> noResultStr;
    std::optional<ChatroomInterval> chatroomInterval;
};

} // namespace qv
