#pragma once

#include "records/ChatRoom.h"

namespace qv {

// The group room whose participants the screen lists and removes.
struct RemoveChatParticipantsSetup {
    ChatRoomPtr chatroom;
};

} // namespace qv
