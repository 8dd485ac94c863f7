/*
 * Chooses the picture of a room by its type and fills in only the fields that kind needs, leaving
 * the rest at their defaults. imageURL and the player fields therefore carry meaning only for
 * their own kinds. iconName gives the drawing for the icon kinds once the kind is known.
 */
#include "chat/ChatRoomPicture.h"

#include "chat/QVChatController.h"
#include "server/HostedImages.h"

namespace qv {

ChatRoomPicture ChatRoomPicture::of(const ChatRoom& room, bool editable) {
    ChatRoomPicture out;
    switch (room.type()) {
    case ChatRoom::ChatRoomType::group: {
        // An ID that makes no address shows as a group without a picture.
        const std::optional<QString> url =
            room.imageID()
                ? HostedImages::hostedImageURL(*room.imageID(), QVChatController::chatRoomImageWidth)
                : std::nullopt;
        if (url) {
            out.kind = Kind::roomImage;
            out.imageURL = *url;
        } else {
            out.kind = editable ? Kind::placeholder : Kind::groupIcon;
        }
        break;
    }
    case ChatRoom::ChatRoomType::team:
        out.kind = Kind::teamIcon;
        break;
    // Types other than group and team are treated as a private room. Without another participant
    // the result stays at defaultAvatar with playerID -1.
    default:
        if (const QVPlayerLightPtr other = room.otherParticipant()) {
            out.kind = Kind::player;
            out.playerID = other->playerID();
            out.hasAvatar = other->avatar();
            out.online = other->connected();
        }
        break;
    }
    return out;
}

QString ChatRoomPicture::iconName() const {
    switch (kind) {
    case Kind::groupIcon:
        return QStringLiteral("icon-group2");
    case Kind::placeholder:
        return QStringLiteral("icon-photo-big");
    case Kind::teamIcon:
        return QStringLiteral("icon-par-equipe");
    default:
        return {};
    }
}

} // namespace qv
