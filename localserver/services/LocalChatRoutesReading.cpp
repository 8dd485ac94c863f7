/*
 * Answers the three reading routes of the chat: the player's rooms, one room, and the messages of
 * a room. Nothing is changed here, and what a player gets is filtered through listedFor,
 * readableRoom and shownMessages. The two paged routes refuse a bad range, cap the page size at
 * kMaxPage, and send totalSize counted before the page is cut, so that the client can tell how far
 * it may go. Rooms are paged from the most recent one onwards, while messages are paged backwards
 * from the end of the list.
 */
#include "services/LocalChatRoutes.h"

#include "services/LocalChatAnswers.h"
#include "state/LocalServerState.h"

#include <QJsonArray>

#include <algorithm>

namespace qv::local {

// The player's rooms page by page, one room, and a room's messages page by page.
void LocalChatRoutes::installReading() {
    using namespace chatAnswers;
    using Type = Router::Param::Type;
    route(
        "getChatroomsForPlayer",
        {{"offset", Type::integer}, {"number", Type::integer}, {"search", Type::string, true}},
        [this](qint64 me, const QJsonObject& body) {
            LocalChatStore& chat = m_state.chat();
            const qint64 offset = body.value("offset").toInteger();
            // A number above kMaxPage is lowered, not refused, so a page may be shorter than what
            // was asked for. Zero and negative numbers pass through min unchanged and are refused
            // below.
            const qint64 number = std::min(body.value("number").toInteger(), kMaxPage);
            if (offset < 0 || number < 1)
                return notValid(QStringLiteral("offset or number"));
            const QString search = body.value("search").toString().trimmed();
            QList<const LocalChatRoom*> rooms;
            for (const LocalChatRoom& room : chat.rooms()) {
                if (!chat.listedFor(room, me))
                    continue;
                if (!search.isEmpty()) {
                    // The name is optional, so it is tested before it is read. A private room may
                    // have none, and is found by the other player's pseudo instead; the searching
                    // player's own pseudo is left out, or it would match every private room.
                    bool found = room.name && room.name->contains(search, Qt::CaseInsensitive);
                    if (room.type == kSingle)
                        for (qint64 id : room.participants)
                            if (const auto p = player(id); id != me && p)
                                found = found ||
                                        p->value("pseudo").toString().contains(search, Qt::CaseInsensitive);
                    if (!found)
                        continue;
                }
                rooms.append(&room);
            }
            // Equal dates fall back to the ID. Without that, rooms of the same date could change
            // places between two requests and be repeated or missed at a page border.
            std::sort(rooms.begin(), rooms.end(), [](const LocalChatRoom* a, const LocalChatRoom* b) {
                return a->updateDate != b->updateDate ? a->updateDate > b->updateDate : a->id < b->id;
            });
            QJsonArray page;
            // With 25 rooms, offset 20 and number 10 give the rooms at 20 to 24. An offset of 25
            // or more gives an empty page, still with the totalSize of 25.
            for (qint64 i = offset; i < rooms.size() && i < offset + number; ++i)
                page.append(roomJson(*rooms.at(i), me, true));
            return ScriptedAnswer::data(
                QJsonObject{{"chatrooms", page}, {"offset", offset}, {"totalSize", qint64(rooms.size())}});
        },
        false);

    route(
        "getChatroom", {{"chatroomID"}, {"includeParticipants", Type::boolean, true}},
        [this](qint64 me, const QJsonObject& body) {
            ScriptedAnswer refusal;
            const LocalChatRoom* room = readableRoom(me, body.value("chatroomID").toString(), refusal);
            if (!room)
                return refusal;
            // A private room is named after the other player: its two members always come with it.
            const bool members = body.value("includeParticipants").toBool() || room->type == kSingle;
            return ScriptedAnswer::data(QJsonObject{{"chatroom", roomJson(*room, me, members)}});
        },
        false);

    // Pages count back from the newest message; each page is in date order.
    route(
        "getMessagesForChatroom",
        {{"chatroomID"},
         {"categoryID", Type::integer, true},
         {"offset", Type::integer},
         {"nbMax", Type::integer}},
        [this](qint64 me, const QJsonObject& body) {
            ScriptedAnswer refusal;
            const LocalChatRoom* room = readableRoom(me, body.value("chatroomID").toString(), refusal);
            if (!room)
                return refusal;
            // A deal's comments wait until the player has finished the deal.
            if (room->dealNotPlayedBy(me))
                return refuse("RESULT_DEAL_NOT_PLAYED", QStringLiteral("deal not played"));
            const qint64 offset = body.value("offset").toInteger();
            const qint64 nbMax = std::min(body.value("nbMax").toInteger(), kMaxPage);
            if (offset < 0 || nbMax < 1)
                return notValid(QStringLiteral("offset or nbMax"));
            // A cleared history starts after the clearing, for the one who cleared it.
            const QList<const LocalChatMessage*> shown = m_state.chat().shownMessages(*room, me);
            const qint64 total = shown.size();
            // With 50 messages, offset 20 and nbMax 10, end is 30 and the page holds 20 to 29.
            // With offset 45 end is 5, and the start is held at 0, so five messages come. An
            // offset past the total makes end 0 and the page empty. Both clamps keep the index
            // from going negative.
            const qint64 end = std::max<qint64>(0, total - offset);
            QJsonArray page;
            for (qint64 i = std::max<qint64>(0, end - nbMax); i < end; ++i)
                page.append(messageJson(*room, *shown.at(i), me));
            return ScriptedAnswer::data(
                QJsonObject{{"messages", page}, {"offset", offset}, {"totalSize", total}});
        },
        false);
}

} // namespace qv::local
