#pragma once

#include "records/ChatMessage.h"
#include "records/ChatRoom.h"

#include <QString>

namespace qv {

// A listener of the chat controller's change reports. Listeners are QObjects (the controller holds
// them weakly) and may ignore any report.
class QVChatControllerDelegate {
public:
    virtual ~QVChatControllerDelegate() = default;

    // The rooms cache changed; a given room is the one to select.
    virtual void chatroomsDidChange(const ChatRoomPtr& focusedChatroom) { Q_UNUSED(focusedChatroom) }
    // One room's record changed (last message, unread count, name, picture, alerts, participants).
    virtual void chatroomDidChange(const ChatRoomPtr& chatroom) { Q_UNUSED(chatroom) }
    // A message arrived in the room, or the server took one sent from here.
    virtual void chatroomReceivedMessage(const QString& chatroomID, const ChatMessagePtr& message) {
        Q_UNUSED(chatroomID)
        Q_UNUSED(message)
    }
    // The private room with that player now exists on the server.
    virtual void chatroomUpdatedForPlayer(const ChatRoomPtr& chatroom, qint64 playerID) {
        Q_UNUSED(chatroom)
        Q_UNUSED(playerID)
    }
};

} // namespace qv
