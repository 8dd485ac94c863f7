#pragma once

#include "records/ChatRoom.h"

#include <QString>

namespace qv {

// The picture that stands for a room, worked out from the room alone: on its row of the rooms
// list and at the head of its options, which draw it alike.
struct ChatRoomPicture {
    enum class Kind {
        roomImage,     // the group's own picture, at imageURL
        groupIcon,     // a group without a picture
        placeholder,   // a group without a picture, shown to whoever may give it one
        teamIcon,      // a team's room
        player,        // the other player's avatar with its online mark
        defaultAvatar, // a private room whose other player is unknown
    };

    Kind kind = Kind::defaultAvatar;
    QString imageURL;
    qint64 playerID = -1;
    bool hasAvatar = false;
    bool online = false;

    // editable: the player may give the room its picture here (a group's administrator or maker).
    static ChatRoomPicture of(const ChatRoom& room, bool editable);
    // The name of the drawn picture of the icon kinds; empty for the others.
    QString iconName() const;

    bool operator==(const ChatRoomPicture&) const = default;
};

} // namespace qv
