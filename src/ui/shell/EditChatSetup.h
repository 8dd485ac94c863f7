#pragma once

#include "records/ChatRoom.h"

namespace qv {

// The members of a group chat being made, or of an existing one, picked by the player.
struct EditChatSetup {
    // create: a new group, no room yet; edit: more participants; administrator: more administrators.
    enum class QVXEditChatScreenMode { create, edit, administrator };
    ChatRoomPtr chatroom;
    QVXEditChatScreenMode mode = QVXEditChatScreenMode::create;
};

} // namespace qv
