#pragma once

#include "model/GamePlayer.h"
#include "records/ChatRoom.h"
#include "records/QVPlayerLight.h"

namespace qv {

// One conversation of the chat, over the screen that opened it when it is a popup. Set by the opener
// before the screen is shown: a room, or a player without room, or the partner beside a game.
struct ChatConversationSetup {
    ChatRoomPtr chatroom;
    bool isPopup = false;
    QVPlayerLightPtr player;
    GamePlayerPtr gamePlayer;
};

} // namespace qv
