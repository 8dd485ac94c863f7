/*
 * Serves a broadcast's commentary, a tournament's comment rooms, their moderation and the reset of
 * a player's history, and offers static helpers that open and maintain tournament rooms in a chat
 * store. A tournament has one general room and one room per deal, found by identifiers built from
 * the tournament's own. Membership and administrators of the general room decide who may read and
 * moderate. The route handlers save the state after a change, while the static helpers only edit
 * the store they are given and leave saving to their caller.
 */
#include "services/LocalChatRoomRoutes.h"

#include "core/GameServer.h"
#include "services/LocalChatRoutes.h"
#include "state/LocalServerState.h"

#include <QDateTime>
#include <QJsonArray>
#include <QSet>

namespace qv::local {

namespace {

using Type = Router::Param::Type;

// Used by each handler here to turn a refusal into an answer of the exception form.
ScriptedAnswer refuse(const char* type, const QString& message) {
    return ScriptedAnswer::exception(QString::fromLatin1(type), message);
}

// Commentary messages are addressed by number; others have none.
std::optional<qint64> numericID(const QString& id) {
    // The whole text must be a number: "12" gives 12, while "12a" and an empty text give no value,
    // which differs from a real 0.
    bool ok = false;
    const qint64 value = id.toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

} // namespace

LocalChatRoomRoutes::LocalChatRoomRoutes(GameServer& server, LocalServerState& state, LocalChatRoutes& chat)
    : QObject(&server)
    , m_state(state)
    , m_chat(chat) {
    server.router().add(
        {QStringLiteral("message"),
         QStringLiteral("getMessagesForChatroomLive"),
         Router::Guard::session,
         {{"chatroomID"}, {"IDMin", Type::integer}, {"IDMax", Type::integer}},
         [this](const RecordedRequest& r) {
             // The handlers look the player up themselves because they need the identifier, and
             // refuse a session that belongs to no known player.
             const std::optional<qint64> me = m_state.playerFor(r);
             if (!me)
                 return refuse("SESSION_INVALID_SESSION_ID", QStringLiteral("unknown session"));
             const QJsonObject body = r.json();
             const LocalChatRoom* room = m_state.chat().room(body.value("chatroomID").toString());
             // A broadcast's commentary is open to every player; other rooms are not served here.
             if (!room || room->type != kLiveRoomType)
                 return refuse("MESSAGE_UNKNOWN_CHATROOM", QStringLiteral("unknown chatroom"));
             // Both ends belong to the range: from 10 to 12 takes the messages placed at 10, 11
             // and 12.
             const qint64 from = body.value("IDMin").toInteger();
             const qint64 to = body.value("IDMax").toInteger();
             QJsonArray page;
             for (const LocalChatMessage& m : room->messages) {
                 // Lines of the broadcast carry its step as their id; comments are placed by theirs.
                 const std::optional<qint64> at = numericID(m.id) ? numericID(m.id) : m.liveID;
                 // A message with neither a numeric identifier nor a live one has no place in the
                 // broadcast and is left out.
                 if (at && *at >= from && *at <= to)
                     page.append(m_chat.messageJson(*room, m, *me));
             }
             // The range is answered in one piece, so the offset is 0 and the total is the number
             // of messages in this page, not in the room.
             return ScriptedAnswer::data(
                 QJsonObject{{"messages", page}, {"offset", 0}, {"totalSize", qint64(page.size())}});
         }});

    // The rooms of a tournament the caller plays in; its moderators administer the general room.
    server.router().add(
        {QStringLiteral("message"),
         QStringLiteral("getChatroomsForTournament"),
         Router::Guard::session,
         {{"tournamentID"}},
         [this](const RecordedRequest& r) {
             const std::optional<qint64> me = m_state.playerFor(r);
             if (!me)
                 return refuse("SESSION_INVALID_SESSION_ID", QStringLiteral("unknown session"));
             const QString tournamentID = r.json().value("tournamentID").toString();
             const LocalChatRoom* general = m_state.chat().room(tournamentRoomID(tournamentID));
             // The access callback is asked only for a player who is not yet a member. It may be
             // unset, which counts as no access, and then only existing members get in.
             if (!general || !general->hasMember(*me))
                 if (const std::optional<Access> access =
                         m_access ? m_access(tournamentID, *me) : std::nullopt) {
                     // Joining happens on the first request, so a player who may enter needs no
                     // separate step, and the rooms are made if they do not exist yet.
                     join(m_state.chat(), tournamentID, *me, *access, QDateTime::currentMSecsSinceEpoch());
                     m_state.save();
                     // The room has to be looked up again, because the earlier pointer is null
                     // when join() has just made it.
                     general = m_state.chat().room(tournamentRoomID(tournamentID));
                 }
             // This second test covers both the player without access and the one whose joining
             // did not lead to membership.
             if (!general || !general->hasMember(*me))
                 return refuse("TOURNAMENT_PRIVATE_NO_ACCESS", QStringLiteral("not in the tournament"));
             QJsonArray rooms;
             // The general room comes first as number 0, then the deals from 1 up. The loop ends
             // at the first missing room, so it relies on the deal rooms being numbered without
             // gaps, as openTournamentRooms() makes them.
             for (int deal = 0;; ++deal) {
                 const LocalChatRoom* room = m_state.chat().room(
                     tournamentRoomID(tournamentID, deal == 0 ? std::nullopt : std::optional(deal)));
                 if (!room)
                     break;
                 rooms.append(m_chat.roomJson(*room, *me, false));
             }
             // The flag tells the client whether to offer moderation; moderateMessage checks the
             // right again for itself.
             return ScriptedAnswer::data(
                 QJsonObject{{"chatrooms", rooms}, {"canModerate", moderates(tournamentID, *me)}});
         }});

    // A moderator hides a message of the tournament's rooms from every player, or restores it.
    server.router().add(
        {QStringLiteral("message"),
         QStringLiteral("moderateMessage"),
         Router::Guard::session,
         {{"messageID"}, {"categoryID", Type::integer}, {"tournamentID"}, {"moderated", Type::boolean}},
         [this](const RecordedRequest& r) {
             const std::optional<qint64> me = m_state.playerFor(r);
             if (!me)
                 return refuse("SESSION_INVALID_SESSION_ID", QStringLiteral("unknown session"));
             const QJsonObject body = r.json();
             const QString tournamentID = body.value("tournamentID").toString();
             const LocalChatRoom* general = m_state.chat().room(tournamentRoomID(tournamentID));
             // Membership is tested before the moderator's right, so staff who are not in the
             // general room are refused here too.
             if (!general || !general->hasMember(*me))
                 return refuse("TOURNAMENT_PRIVATE_NO_ACCESS", QStringLiteral("not in the tournament"));
             if (!moderates(tournamentID, *me))
                 return refuse("COMMON_PARAMETER_NOT_VALID", QStringLiteral("not a moderator"));
             const QString messageID = body.value("messageID").toString();
             // The rooms are taken by reference, so that the change below reaches the stored
             // message and not a copy.
             for (LocalChatRoom& room : m_state.chat().rooms()) {
                 // The message is searched for in the named tournament only, so a moderator of one
                 // tournament cannot reach the messages of another.
                 if (room.type != kTournamentRoomType || room.tournamentID != tournamentID)
                     continue;
                 for (LocalChatMessage& m : room.messages) {
                     if (m.id != messageID)
                         continue;
                     // Only players' messages are hidden and restored; notices stay as they are.
                     if (m.type != QLatin1String("PLAYER") && m.type != QLatin1String("MODERATED"))
                         return refuse("COMMON_PARAMETER_NOT_VALID",
                                       QStringLiteral("not a player's message"));
                     // The type alone carries the hidden state and the text is kept, which is why
                     // a message can be restored. Repeating the same request leaves the type as it
                     // is.
                     m.type = body.value("moderated").toBool() ? QStringLiteral("MODERATED")
                                                               : QStringLiteral("PLAYER");
                     // The change is announced after the new type is set, since announceChange is
                     // handed the message itself.
                     m_chat.announceChange(room, m, *me);
                     m_state.save();
                     return ScriptedAnswer::data(QJsonObject{{"message", m_chat.messageJson(room, m, *me)}});
                 }
             }
             // Reached when no room of this tournament holds the identifier, including when the
             // message exists elsewhere.
             return refuse("MESSAGE_UNKNOWN_MESSAGE", QStringLiteral("not a message of the tournament"));
         }});

    // The caller's view of a room starts afresh; the other members keep theirs.
    server.router().add(
        {QStringLiteral("message"),
         QStringLiteral("resetChatroomHistory"),
         Router::Guard::session,
         {{"chatroomID"}},
         [this](const RecordedRequest& r) {
             const std::optional<qint64> me = m_state.playerFor(r);
             if (!me)
                 return refuse("SESSION_INVALID_SESSION_ID", QStringLiteral("unknown session"));
             // The pointer is not const because the mark is written into the stored room.
             LocalChatRoom* room = m_state.chat().room(r.json().value("chatroomID").toString());
             if (!room)
                 return refuse("MESSAGE_UNKNOWN_CHATROOM", QStringLiteral("unknown chatroom"));
             // The refusal depends on the kind of room, so that an outsider to a tournament reads
             // a different reason than a non-member of another chat.
             if (!room->hasMember(*me))
                 return room->type == kTournamentRoomType
                            ? refuse("TOURNAMENT_PRIVATE_NO_ACCESS", QStringLiteral("not in the tournament"))
                            : refuse("MESSAGE_PLAYER_NOT_IN_CHATROOM", QStringLiteral("not in the chatroom"));
             // Later messages get later dates, so they stay in view.
             room->historyFrom.insert(*me, room->messages.isEmpty() ? 0 : room->messages.last().date);
             // No message is deleted. The room keeps one mark per player, the date of its last
             // message at that time or 0 when it is empty, and this save makes it last.
             m_state.save();
             return ScriptedAnswer::data(QJsonObject{{"result", true}});
         }});
}

bool LocalChatRoomRoutes::moderates(const QString& tournamentID, qint64 playerID) const {
    // The right comes from the general room's administrators or from the optional staff callback.
    // Without the callback only the administrators count.
    return isModerator(m_state.chat(), tournamentID, playerID) || (m_staff && m_staff(playerID));
}

bool LocalChatRoomRoutes::isModerator(LocalChatStore& chat, const QString& tournamentID, qint64 playerID) {
    // A tournament whose rooms have not been opened has no moderators.
    const LocalChatRoom* general = chat.room(tournamentRoomID(tournamentID));
    return general && general->administrators.contains(playerID);
}

void LocalChatRoomRoutes::setModerators(LocalChatStore& chat, const QString& tournamentID,
                                        const QList<qint64>& players) {
    // The list replaces the former administrators as a whole, so an empty one leaves the room
    // without any. Nothing happens when the general room does not exist.
    if (LocalChatRoom* general = chat.room(tournamentRoomID(tournamentID)))
        general->administrators = QSet<qint64>(players.begin(), players.end());
}

QString LocalChatRoomRoutes::tournamentRoomID(const QString& tournamentID, std::optional<int> deal) {
    // For the tournament "T5", deal 3 gives "tour-T5-deal-3" and no deal gives "tour-T5-general".
    // Stored rooms are found by these texts, so a changed form would lose them.
    return deal ? QStringLiteral("tour-%1-deal-%2").arg(tournamentID).arg(*deal)
                : QStringLiteral("tour-%1-general").arg(tournamentID);
}

// Can be called again for the same tournament: missing rooms are made, and existing ones only gain
// the players they lack. The identifiers returned cover both kinds.
QStringList LocalChatRoomRoutes::openTournamentRooms(LocalChatStore& chat, const QString& tournamentID,
                                                     const QList<qint64>& players, int nbDeals, qint64 now) {
    QStringList ids;
    // Number 0 stands for the general room, so two deals give three rooms: general, deal 1 and
    // deal 2.
    for (int deal = 0; deal <= nbDeals; ++deal) {
        const std::optional<int> number = deal == 0 ? std::nullopt : std::optional(deal);
        const QString id = tournamentRoomID(tournamentID, number);
        ids << id;
        // An existing room keeps its messages, administrators and update date. The test for each
        // player prevents duplicates, because the participants are a list and not a set.
        if (LocalChatRoom* held = chat.room(id)) {
            for (qint64 p : players)
                if (!held->participants.contains(p))
                    held->participants.append(p);
            continue;
        }
        LocalChatRoom room;
        room.id = id;
        room.type = kTournamentRoomType;
        room.tournamentID = tournamentID;
        room.nameTemplate =
            number ? QStringLiteral("deal_comment:%1").arg(*number) : QStringLiteral("general");
        room.participants = players;
        // The first player moderates until the tournament names others.
        if (!number && !players.isEmpty())
            room.administrators.insert(players.first());
        // Each new room starts with a notice, so it is never empty at first. join() uses the date
        // of this first message as the starting read mark.
        LocalChatMessage notice;
        notice.id = chat.nextMessageID();
        notice.roomID = id;
        notice.date = now;
        notice.type = QStringLiteral("SYSTEM");
        notice.body =
            number
                ? QStringLiteral("Comments on deal %1 are open to the players who finished it.").arg(*number)
                : QStringLiteral("Welcome to the tournament's comments.");
        room.messages.append(notice);
        room.updateDate = now;
        // The room is filled completely before it is handed to the store.
        chat.addRoom(room);
    }
    return ids;
}

void LocalChatRoomRoutes::join(LocalChatStore& chat, const QString& tournamentID, qint64 playerID,
                               const Access& access, qint64 now) {
    // The rooms the player is already in have to be noted before the call below, which adds the
    // player to all of them and would hide the difference.
    QSet<QString> before;
    // True when the general room existed before this call. It must be read before
    // openTournamentRooms(), after which the room exists in either case.
    const bool made = chat.room(tournamentRoomID(tournamentID)) != nullptr;
    for (int deal = 0; deal <= access.nbDeals; ++deal)
        if (const LocalChatRoom* room =
                chat.room(tournamentRoomID(tournamentID, deal == 0 ? std::nullopt : std::optional(deal)));
            room && room->hasMember(playerID))
            before.insert(room->id);
    // Only rooms the player has just entered get a read mark, set to the date of their first
    // message. Comments written after it are not covered by the mark, and rooms joined earlier
    // keep the mark they had.
    for (const QString& id : openTournamentRooms(chat, tournamentID, {playerID}, access.nbDeals, now))
        if (LocalChatRoom* room = chat.room(id); room && !before.contains(id) && !room->messages.isEmpty())
            room->readUpTo.insert(playerID, room->messages.first().date);
    // Only the tournament's owner moderates, whoever made the rooms.
    if (LocalChatRoom* general = chat.room(tournamentRoomID(tournamentID))) {
        // openTournamentRooms() makes the first player of a new general room its administrator,
        // and here that is whoever happens to join first. Without the right to moderate, that
        // player is removed again, but only if this call made the room: in an older room an
        // administrator may have been named by setModerators() and must stay.
        if (access.moderates)
            general->administrators.insert(playerID);
        else if (!made)
            general->administrators.remove(playerID);
    }
}

qint64 LocalChatRoomRoutes::unreadFor(LocalChatStore& chat, const QString& tournamentID, qint64 playerID,
                                      int nbDeals) {
    // Without a general room the tournament has no comments yet, and the count is 0.
    const LocalChatRoom* general = chat.room(tournamentRoomID(tournamentID));
    if (!general)
        return 0;
    // A player who has not joined has no read mark, so the general room's messages by others are
    // counted in full, without system notices. Deal rooms are left out.
    if (!general->hasMember(playerID))
        return std::count_if(general->messages.cbegin(), general->messages.cend(),
                             [&](const LocalChatMessage& m) {
                                 return m.authorID != playerID && m.type != QLatin1String("SYSTEM");
                             });
    qint64 count = 0;
    // For a member the general room and the deal rooms are added up. A room is skipped when it is
    // missing, when the player is not in it, or when its deal still counts as not played by the
    // player, so that no unread number points to comments that are closed to them.
    for (int deal = 0; deal <= nbDeals; ++deal)
        if (const LocalChatRoom* room =
                chat.room(tournamentRoomID(tournamentID, deal == 0 ? std::nullopt : std::optional(deal)));
            room && room->hasMember(playerID) && !room->dealNotPlayedBy(playerID))
            count += chat.unreadIn(*room, playerID);
    return count;
}

void LocalChatRoomRoutes::noteDealFinished(LocalChatStore& chat, const QString& tournamentID, int deal,
                                           qint64 playerID) {
    // `finishedBy` is a set, so reporting the same deal twice changes nothing, and a tournament
    // without that room is passed over silently.
    if (LocalChatRoom* room = chat.room(tournamentRoomID(tournamentID, deal)))
        room->finishedBy.insert(playerID);
}

} // namespace qv::local
