#pragma once

#include <QString>

namespace qv {

// The chat controller's four change reports as notifications, posted with no object instead of
// calling the listeners when the controller does not use its listener list.

// "focusedChatroom": the ChatRoomPtr to select; no user info when there is none.
inline const QString kChatroomsDidChangeNotification = QStringLiteral("kChatroomsDidChangeNotification");
// "chatroom": the ChatRoomPtr.
inline const QString kChatroomDidChangeNotification = QStringLiteral("kChatroomDidChangeNotification");
// "chatroomID": the room's ID; "message": the ChatMessagePtr.
inline const QString kChatroomReceivedMessageNotification =
    QStringLiteral("kChatroomReceivedMessageNotification");
// "chatroom": the ChatRoomPtr; "playerID": the other player's ID (qint64).
inline const QString kChatroomUpdatedForPlayerNotification =
    QStringLiteral("kChatroomUpdatedForPlayerNotification");

} // namespace qv
