/*
 * Registers the calls that send a message to a room or a player, move a read mark and delete a
 * message. Both ways of sending make their checks first, then store the message with append and
 * announce the stored one, so a refused message leaves no trace. They differ in the room: one call
 * names it, while the other finds the private room of the two players or makes it. Reading and
 * deleting start from a message ID instead, which findMessage turns into the room and the message
 * together.
 */
#include "services/LocalChatRoutes.h"

#include "services/LocalChatAnswers.h"
#include "state/LocalServerState.h"

#include <QJsonArray>

#include <algorithm>

namespace qv::local {

// Messages sent to a room or to a player, read marks and deletions.
void LocalChatRoutes::installSending() {
    using namespace chatAnswers;
    using Param = Router::Param;
    using Type = Router::Param::Type;
    const QList<Param> draftParams{{"body", Type::string, true},
                                   {"mediaID", Type::string, true},
                                   {"mediaSize", Type::string, true},
                                   {"tempID", Type::string, true}};
    QList<Param> roomSendParams = draftParams;
    roomSendParams << Param{"chatroomID"} << Param{"categoryID", Type::integer, true}
                   << Param{"quotedMessageID", Type::string, true};
    route(
        "sendMessageToChatroom", roomSendParams,
        [this](qint64 me, const QJsonObject& body) {
            LocalChatStore& chat = m_state.chat();
            ScriptedAnswer refusal;
            const QString roomID = body.value("chatroomID").toString();
            // Looked up without asking for membership, since a commentary has no members. For
            // another type of room this pointer decides nothing, and memberRoom below gives the
            // room or the refusal.
            LocalChatRoom* live = chat.room(roomID);
            const bool commentary = live && live->type == kLive;
            // A hidden input is no right: only the broadcast's commentators write in its rooms.
            if (commentary && !(m_commentary.mayComment && m_commentary.mayComment(roomID, me)))
                return notValid(QStringLiteral("not a commentator"));
            LocalChatRoom* room = commentary ? live : memberRoom(me, roomID, refusal);
            if (!room)
                return refusal;
            // A deal's comments take part only once the player has finished the deal.
            if (room->dealNotPlayedBy(me))
                return refuse("RESULT_DEAL_NOT_PLAYED", QStringLiteral("deal not played"));
            std::optional<LocalChatMessage> m = draft(me, body, refusal);
            if (!m)
                return refusal;
            // A quote must point to a message of this same room that is not hidden from the
            // sender; an ID from another room is refused as unknown.
            if (const auto quoted = optionalText(body, "quotedMessageID")) {
                const bool known =
                    std::any_of(room->messages.begin(), room->messages.end(), [&](const LocalChatMessage& x) {
                        return x.id == *quoted && !chat.hides(x, me);
                    });
                if (!known)
                    return refuse("MESSAGE_UNKNOWN_MESSAGE", QStringLiteral("unknown quoted message"));
                m->quotedID = quoted;
            }
            if (commentary) {
                // Replaces the type that draft gave. The step is taken now, at writing time, and
                // stays empty when no source for it is set.
                m->type = QStringLiteral("COMMENT");
                if (m_commentary.currentStep)
                    m->liveID = m_commentary.currentStep(roomID);
            }
            // With only two players a block leaves nobody to write to, so the whole message is
            // refused; in a group it goes through and is withheld from the members concerned.
            if (room->type == kSingle)
                for (qint64 other : room->participants)
                    if (other != me && chat.isBlocked(me, other))
                        return refuse("PLAYER_LINK_BLOCKED", QStringLiteral("blocked"));
            // In a group the others still read it; a member who blocked the sender does not.
            if (room->type == kGroup)
                for (qint64 other : room->participants)
                    if (other != me && chat.isBlocked(me, other))
                        m->withheldFrom.insert(other);
            m->gameID = dealGameOf(*room, me);
            // The reference points to the message kept in the room and is used again in the
            // answer, so nothing may be appended to the room in between.
            const LocalChatMessage& stored = append(*room, *m);
            announce(*room, stored);
            // What others wrote that the sender has not read yet.
            QJsonArray unread;
            // A sender without a mark counts from 0, so all that others wrote and he may see is
            // returned. With a mark of 50, messages dated 40 and 50 are left out and one dated 60
            // is included.
            const qint64 readUntil = room->readUpTo.value(me, 0);
            for (const LocalChatMessage& x : room->messages)
                if (x.authorID != me && x.date > readUntil && chat.shows(*room, x, me))
                    unread.append(messageJson(*room, x, me));
            return ScriptedAnswer::data(
                QJsonObject{{"message", messageJson(*room, stored, me)}, {"unreadMessages", unread}});
        },
        true);

    QList<Param> playerSendParams = draftParams;
    playerSendParams << Param{"playerID", Type::integer};
    route(
        "sendMessageToPlayer", playerSendParams,
        [this](qint64 me, const QJsonObject& body) {
            LocalChatStore& chat = m_state.chat();
            const qint64 other = body.value("playerID").toInteger();
            if (other == me)
                return notValid(QStringLiteral("own player"));
            if (!player(other))
                return refuse("PLAYER_NOT_EXISTING", QStringLiteral("unknown player"));
            if (chat.isBlocked(me, other))
                return refuse("PLAYER_LINK_BLOCKED", QStringLiteral("blocked"));
            ScriptedAnswer refusal;
            const std::optional<LocalChatMessage> m = draft(me, body, refusal);
            if (!m)
                return refusal;
            // Looked up only after the draft has passed, so that a refused message does not leave
            // an empty room behind.
            LocalChatRoom* room = chat.privateRoom(me, other);
            if (!room) {
                // Only rooms the caller started count, and only when a new one is needed: with 500
                // of them he can still write in existing rooms, including those others started
                // with him.
                const auto started =
                    std::count_if(chat.rooms().cbegin(), chat.rooms().cend(), [me](const LocalChatRoom& r) {
                        return r.type == kSingle && r.createdBy == me;
                    });
                if (started >= kMaxPrivateChatsMade)
                    return tooMany(
                        QStringLiteral("You have started as many private chats as one player may keep."));
                LocalChatRoom fresh;
                fresh.id = chat.nextRoomID();
                fresh.type = kSingle;
                fresh.createdBy = me;
                fresh.participants = {me, other};
                // The pointer must lead to the stored room, as the local one ends with this block.
                room = &chat.addRoom(fresh);
            }
            announce(*room, append(*room, *m));
            return roomAnswer(*room, me);
        },
        true);

    route(
        "setMessageRead", {{"categoryID", Type::integer, true}, {"messageID"}},
        [this](qint64 me, const QJsonObject& body) {
            ScriptedAnswer refusal;
            const auto [room, m] = findMessage(me, body.value("messageID").toString(), refusal);
            if (!m)
                return refusal;
            // The mark is a date and never moves back: with a mark of 80, reading a message dated
            // 50 leaves 80. Reading one message thus also covers the older ones in its room.
            room->readUpTo.insert(me, std::max(room->readUpTo.value(me), m->date));
            return result(true);
        },
        true);

    route(
        "deleteMessage", {{"messageID"}, {"categoryID", Type::integer, true}},
        [this](qint64 me, const QJsonObject& body) {
            ScriptedAnswer refusal;
            const auto [room, m] = findMessage(me, body.value("messageID").toString(), refusal);
            if (!m)
                return refusal;
            // Another player's message is, to its non-author, no message it may delete.
            if (m->authorID != me)
                return refuse("MESSAGE_UNKNOWN_MESSAGE", QStringLiteral("not the author"));
            // The message stays in the room with its ID and date and loses only its content, so
            // its place in the history remains.
            m->type = QStringLiteral("DELETED");
            m->body.reset();
            m->mediaID.reset();
            m->mediaSize.reset();
            m->quotedID.reset();
            // Told after the content is cleared, so the other members receive the emptied message.
            announceChange(*room, *m, me);
            return result(true);
        },
        true);
}

} // namespace qv::local
