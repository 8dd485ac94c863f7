#include "chat/ChatroomRowContent.h"

#include "chat/QVChatController.h"
#include "platform/Localization.h"
#include "server/HostedImages.h"

namespace qv {

ChatroomRowContent ChatroomRowContent::from(const ChatRoom& room, qint64 signedInPlayerID) {
    ChatroomRowContent out;
    const QVPlayerLightPtr other = room.otherParticipant();
    out.name = other ? other->pseudo().value_or(QString()) : room.name().value_or(QString());

    out.unread = room.nbUnreadMessages() >= 1;
    out.badgeNumber = room.nbUnreadMessages();
    out.badgeWidth = out.badgeNumber != 0 ? kBadgeWidth : 0;
    out.muted = room.muted();
    out.mutedWidth = out.muted ? kMutedWidth : 0;
    if (room.updateDate())
        out.date = QVChatController::dateText(*room.updateDate(), false);

    if (const ChatMessagePtr& last = room.lastMessage()) {
        const QVPlayerLightPtr& author = last->author();
        if (author && signedInPlayerID != -1 && author->playerID() == signedInPlayerID)
            out.messagePrefix = Localization::shared().labelled(L(QStringLiteral("you")));
        else if (author && room.type() == ChatRoom::ChatRoomType::group && author->pseudo() &&
                 !author->pseudo()->isEmpty())
            out.messagePrefix = Localization::shared().labelled(*author->pseudo());
        if (last->body() && !last->body()->isEmpty())
            out.messageBody = *last->body();
        else if (last->mediaID())
            out.messageIsImage = true;
        else
            out.messagePrefix.clear();
    }

    switch (room.type()) {
    case ChatRoom::ChatRoomType::group: {
        // An ID that makes no address shows the group's icon, as a group without a picture does.
        const std::optional<QString> url =
            room.imageID()
                ? HostedImages::hostedImageURL(*room.imageID(), QVChatController::chatRoomImageWidth)
                : std::nullopt;
        if (url) {
            out.picture = Picture::roomImage;
            out.imageURL = *url;
        } else {
            out.picture = Picture::groupIcon;
        }
        break;
    }
    case ChatRoom::ChatRoomType::team:
        out.picture = Picture::teamIcon;
        break;
    default:
        if (other) {
            out.picture = Picture::player;
            out.playerID = other->playerID();
            out.hasAvatar = other->avatar();
            out.online = other->connected();
        }
        break;
    }
    return out;
}

QString ChatroomRowContent::messageText() const {
    if (messageIsImage)
        return messagePrefix + L(QStringLiteral("image"));
    return messagePrefix + messageBody;
}

} // namespace qv
