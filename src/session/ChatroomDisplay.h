#pragma once

#include "records/ChatRoom.h"
#include "records/QVPlayerLight.h"

namespace qv {

// The conversation as the chat main screen drives it; the conversation screen implements it, so the
// main screen reaches it through its ScreenFactory name without knowing its class.
class ChatroomDisplay {
public:
    virtual ~ChatroomDisplay() = default;
    // Clears the conversation and shows that room, or an empty conversation for none.
    virtual void showChatroom(const ChatRoomPtr& room) = 0;
    // A private conversation that has no room on the server yet: the other player and the room made
    // on this device (either may be absent).
    virtual void showTemporaryChatroom(const QVPlayerLightPtr& player, const ChatRoomPtr& room) = 0;
};

} // namespace qv
