#pragma once

#include "chat/ChatRoomPicture.h"
#include "records/ChatRoom.h"

#include <QString>

namespace qv {

// What one row of the chat-rooms list shows of a room, worked out from the room alone: the widget
// only lays it out. Every text here is plain text from the server or other players.
struct ChatroomRowContent {
    static constexpr int kBadgeWidth = 25;
    static constexpr int kMutedWidth = 20;

    // The other player's pseudo in a private room, else the room's name; a tournament's room reads
    // its tournament's name, then its own title.
    QString name;
    // Unread messages make the name and the message bold and white.
    bool unread = false;
    qint64 badgeNumber = 0;
    // The badge and the muted mark collapse to 0 when they have nothing to show.
    int badgeWidth = 0;
    bool muted = false;
    int mutedWidth = 0;
    QString date;
    // "you : " or a group author's "pseudo : ", before the body or the picture's word.
    QString messagePrefix;
    QString messageBody;
    // The last message is a picture: the prefix is followed by the word for it in italics.
    bool messageIsImage = false;
    // As the room's options show it to a player who may not change it.
    ChatRoomPicture picture;

    // signedInPlayerID tells the player's own messages; -1 when nobody is signed in.
    static ChatroomRowContent from(const ChatRoom& room, qint64 signedInPlayerID);
    // The whole message line as plain text (the picture's word without its italics).
    QString messageText() const;
};

} // namespace qv
