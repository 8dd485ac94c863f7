#pragma once

// A room as the server has it, with its participants, through the shared chat controller; null
// with a failed check when it does not come. Header-only.

#include "chat/QVChatController.h"

#include <QtTest>

namespace qv::test {

inline ChatRoomPtr fetchRoom(const QString& id) {
    ChatRoomPtr room;
    QVChatController::shared().getChatroomWithChatroomID(
        id, true, [&](const ChatRoomPtr& r, const ErrorPtr&) { room = r; });
    [&] { QTRY_VERIFY_WITH_TIMEOUT(room, 5000); }();
    return room;
}

} // namespace qv::test
