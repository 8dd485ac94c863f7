#pragma once

#include "records/ChatRoom.h"

namespace qv {

// One conversation of the chat, over the screen that opened it when it is a popup.
struct ChatConversationSetup {
    ChatRoomPtr chatroom;
    bool isPopup = false;
};

} // namespace qv
