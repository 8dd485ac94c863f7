#pragma once

#include "records/ChatMessage.h"

#include <QObject>
#include <QString>

#include <optional>

namespace qv {

// What a chat room screen reads back from the container that shows it. The container is a QObject
// (hostObject), so the screen can notice that it is gone.
class ChatRoomHost {
public:
    virtual ~ChatRoomHost() = default;

    virtual QObject* hostObject() = 0;
    // The tournament category sent with the room's calls.
    virtual qint64 categoryID() const = 0;
    // The empty-room text; none gives the screen's own.
    virtual std::optional<QString> noResultStr() const = 0;
    virtual bool hideSubTitle() const = 0;
    virtual bool inputEnabled() const = 0;
    // Moderation mode: other players' messages show the trash button.
    virtual bool showTrash() const = 0;
    // The tournament whose rooms are shown; none for a live commentary.
    virtual std::optional<QString> tournamentID() const { return std::nullopt; }
    // The room shown has that many unread messages left; whether the host lists that room.
    virtual bool updateUnreadCount(const QString& chatroomID, qint64 count) {
        Q_UNUSED(chatroomID);
        Q_UNUSED(count);
        return false;
    }
    // The room shown took a message the player sent; newest is the room's newest message.
    virtual void roomSentMessage(const QString& chatroomID, const ChatMessagePtr& newest) {
        Q_UNUSED(chatroomID);
        Q_UNUSED(newest);
    }
};

} // namespace qv
