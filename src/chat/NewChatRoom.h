#pragma once

#include "records/ChatRoom.h"
#include "records/QVPlayerLight.h"

#include <QDateTime>

namespace qv {

class QVChatController;

// The private room the new-chat screen hands to the chat-rooms list through the controller's
// tmpChatroom: the player's room when there is one, else a room made here that the server learns
// of with its first message.
class NewChatRoom {
public:
    NewChatRoom() = delete;

    // A new private room marked temporary: an upper-case UUID as its ID, the signed-in player (when
    // known) then the chosen one, dated now.
    static ChatRoomPtr temporary(const QVPlayerLightPtr& signedIn, const QVPlayerLightPtr& chosen,
                                 const QDateTime& now);
    // Stores the room found, or a temporary one, in the controller's cache and hands it over;
    // returns the room handed over.
    static ChatRoomPtr handOver(QVChatController& chat, const ChatRoomPtr& found,
                                const QVPlayerLightPtr& chosen, const QVPlayerLightPtr& signedIn,
                                const QDateTime& now);
};

} // namespace qv
