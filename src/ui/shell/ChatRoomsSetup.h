#pragma once

#include "records/ChatRoom.h"

#include <QList>
#include <QString>

namespace qv {

// A tournament's chat rooms, as its result screen received them.
struct ChatRoomsSetup {
    QString initialChatRoom;
    QString tournamentID;
    bool canModerate = false;
    QList<ChatRoomPtr> chatRooms;
    QString chatName;
    qint64 nbPlayedDeals = 0;
    qint64 categoryID = -1;
};

} // namespace qv
