/*
 * Turns a room record into the texts, flags and widths of one list row, in one pass with nothing
 * kept between calls. The title is settled first, then the badge, the muted mark and the date. The
 * message line comes last, as a prefix and a body that messageText() joins.
 */
#include "chat/ChatroomRowContent.h"

#include "chat/QVChatController.h"
#include "platform/Localization.h"

namespace qv {

ChatroomRowContent ChatroomRowContent::from(const ChatRoom& room, qint64 signedInPlayerID) {
    ChatroomRowContent out;
    const QVPlayerLightPtr other = room.otherParticipant();
    // A tournament's room is titled by its template; its name, when the server gives one, is its
    // tournament's, which goes first so that the rooms of two tournaments read apart.
    out.name = other ? other->pseudo().value_or(QString()) : room.displayName().value_or(QString());
    // With the name "Cup" and the display name "Round 2" the title reads "Cup – Round 2"; without
    // a display name it is "Cup" alone, with no dangling dash.
    if (!other && room.nameTemplate() && room.name() && !room.name()->isEmpty())
        out.name = out.name.isEmpty() ? *room.name() : *room.name() + QStringLiteral(" \u2013 ") + out.name;

    out.unread = room.nbUnreadMessages() >= 1;
    out.badgeNumber = room.nbUnreadMessages();
    out.badgeWidth = out.badgeNumber != 0 ? kBadgeWidth : 0;
    out.muted = room.muted();
    out.mutedWidth = out.muted ? kMutedWidth : 0;
    if (room.updateDate())
        out.date = QVChatController::dateText(*room.updateDate(), false);

    if (const ChatMessagePtr& last = room.lastMessage()) {
        const QVPlayerLightPtr& author = last->author();
        // Tested before the group case, so the player's own line in a group reads "you" and not
        // their pseudo.
        if (author && signedInPlayerID != -1 && author->playerID() == signedInPlayerID)
            out.messagePrefix = Localization::shared().labelled(L(QStringLiteral("you")));
        else if (author && room.type() == ChatRoom::ChatRoomType::group && author->pseudo() &&
                 !author->pseudo()->isEmpty())
            out.messagePrefix = Localization::shared().labelled(*author->pseudo());
        // Text wins over a picture when a message has both. With neither, the prefix goes too, so
        // the line is empty instead of a lone "you : ".
        if (last->body() && !last->body()->isEmpty())
            out.messageBody = *last->body();
        else if (last->mediaID())
            out.messageIsImage = true;
        else
            out.messagePrefix.clear();
    }

    out.picture = ChatRoomPicture::of(room, false);
    return out;
}

QString ChatroomRowContent::messageText() const {
    if (messageIsImage)
        return messagePrefix + L(QStringLiteral("image"));
    return messagePrefix + messageBody;
}

} // namespace qv
