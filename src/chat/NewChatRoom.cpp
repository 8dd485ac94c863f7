/*
 * Supplies the private room for a conversation with a chosen player, reusing the one found or
 * building a temporary one, and passes it on through the controller.
 */
#include "chat/NewChatRoom.h"

#include "chat/QVChatController.h"

#include <QUuid>

namespace qv {

ChatRoomPtr NewChatRoom::temporary(const QVPlayerLightPtr& signedIn, const QVPlayerLightPtr& chosen,
                                   const QDateTime& now) {
    auto room = std::make_shared<ChatRoom>();
    room->setID(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    // The flag is what removeTemporaryChatrooms() drops rooms by, and it keeps playerBlocked()
    // from asking the server for this ID.
    room->setTemporary(true);
    room->setUpdateDate(now);
    QList<QVPlayerLightPtr> participants;
    if (signedIn)
        participants << signedIn;
    if (chosen)
        participants << chosen;
    room->setParticipants(participants);
    room->setType(ChatRoom::ChatRoomType::single);
    return room;
}

ChatRoomPtr NewChatRoom::handOver(QVChatController& chat, const ChatRoomPtr& found,
                                  const QVPlayerLightPtr& chosen, const QVPlayerLightPtr& signedIn,
                                  const QDateTime& now) {
    const ChatRoomPtr room = found ? found : temporary(signedIn, chosen, now);
    // Cached before it is handed over, so the room can already be found by ID when the list takes
    // it. Merging sends no report by itself.
    chat.mergeChatrooms({room});
    chat.setTmpChatroom(room);
    return room;
}

} // namespace qv
