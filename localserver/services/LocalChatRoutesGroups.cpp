/*
 * Serves the calls that look up a private room, make and administer groups, mute or leave a room,
 * and suggest whom to chat with. A handler that works on an existing group first gets it through
 * administeredRoom or memberRoom, and returns the refusal filled in there when no room comes back.
 * The checks come before the first change, so a refused call leaves the room as it was. Changes of
 * membership, name or picture then pass through tellGroup, which stores a system line in the room
 * and announces it. The last argument of route says whether the rooms are saved afterwards, so a
 * handler that changes them passes true.
 */
#include "services/LocalChatRoutes.h"

#include "services/LocalChatAnswers.h"
#include "state/LocalServerState.h"

#include <QJsonArray>

#include <algorithm>

namespace qv::local {

namespace {

// Creation and addition share this refusal, and its number comes from kMaxMembers, so the text
// follows the limit.
ScriptedAnswer tooManyMembers() {
    return chatAnswers::tooMany(
        QStringLiteral("A group chat has at most %1 members.").arg(LocalChatRoutes::kMaxMembers));
}

} // namespace

void LocalChatRoutes::tellGroup(LocalChatRoom& room, const QString& line, std::optional<qint64> madeBy,
                                bool answered) {
    LocalChatMessage m;
    m.type = QStringLiteral("SYSTEM");
    m.body = line;
    m.date = chatAnswers::now();
    // The local message is moved away here, so the steps below work on the stored one that append
    // returns, whose date becomes the read mark.
    const LocalChatMessage& told = append(room, std::move(m));
    // His own change is no news to him: he has it read.
    if (madeBy)
        room.readUpTo.insert(*madeBy, told.date);
    // The answered flag counts only together with madeBy: creating a group sets both, because its
    // answer already carries the room to the maker. The other changes name the member alone and go
    // through announce.
    if (madeBy && answered)
        return announceChange(room, told, *madeBy);
    announce(room, told);
}

// An ID that player() does not know gives an empty name, so the line is still written instead of
// the call failing.
QString LocalChatRoutes::pseudoOf(qint64 playerID) const {
    const auto p = player(playerID);
    return p ? p->value(QLatin1String("pseudo")).toString() : QString();
}

// Private rooms by player, the groups and their administration, and the players to chat with.
void LocalChatRoutes::installGroups() {
    using namespace chatAnswers;
    using Type = Router::Param::Type;
    route(
        "getChatroomWithPlayer", {{"playerID", Type::integer}},
        [this](qint64 me, const QJsonObject& body) {
            LocalChatStore& chat = m_state.chat();
            const LocalChatRoom* room = chat.privateRoom(me, body.value("playerID").toInteger());
            // A room that exists but is not listed for the caller gets the same answer as no room
            // at all. Nothing is created here; a private room begins with the first message sent
            // to the player.
            if (!room || !m_state.chat().listedFor(*room, me))
                return refuse("MESSAGE_UNKNOWN_CHATROOM", QStringLiteral("no chatroom with the player"));
            return roomAnswer(*room, me);
        },
        false);

    route(
        "createGroupChatroom", {{"name"}, {"players", Type::array}, {"imageID", Type::string, true}},
        [this](qint64 me, const QJsonObject& body) {
            LocalChatStore& chat = m_state.chat();
            const QString name = body.value("name").toString().trimmed();
            if (!validName(name, kMaxName))
                return notValid(QStringLiteral("name"));
            // Counts the groups still in the store, whether or not their maker is still a member,
            // since leaving does not touch createdBy. With 20 of them the next is refused; a group
            // dropped when its last member leaves frees a place.
            const auto made =
                std::count_if(chat.rooms().cbegin(), chat.rooms().cend(),
                              [me](const LocalChatRoom& r) { return r.type == kGroup && r.createdBy == me; });
            if (made >= kMaxGroupsMade)
                return tooMany(QStringLiteral("You have made as many group chats as one player may keep."));
            ScriptedAnswer refusal;
            const auto players = knownPlayers(body.value("players"), refusal);
            // Either check fills the same refusal, and the order matters: the list may be read
            // only once knownPlayers has returned one.
            if (!players || blockedAmong(me, *players, refusal))
                return refusal;
            // Built as a local value that enters the store only with addRoom, so that the refusals
            // below leave no half-made group behind.
            LocalChatRoom room;
            room.id = chat.nextRoomID();
            room.type = kGroup;
            room.name = name;
            room.createdBy = me;
            room.imageID = optionalText(body, "imageID");
            if (!validID(room.imageID))
                return notValid(QStringLiteral("imageID"));
            // The maker comes first, and the contains test drops repeated IDs and his own: from
            // maker 1 and players 5, 5, 1 come the participants 1, 5.
            room.participants = {me};
            for (qint64 id : *players)
                if (!room.participants.contains(id))
                    room.participants.append(id);
            // Measured after repeats are dropped and with the maker counted, so 99 other players
            // fit and 100 do not.
            if (room.participants.size() > kMaxMembers)
                return tooManyMembers();
            // A group starts with one administrator; the checks on removal, demotion and leaving
            // refuse to take the last one away.
            room.administrators = {me};
            room.updateDate = now();
            // From here on the stored room has to be used: a line added to the local one would not
            // reach the group in the store.
            LocalChatRoom& group = chat.addRoom(room);
            // The invited have no message yet: this line is what brings the room to their lists.
            tellGroup(group, QStringLiteral("%1 created the group.").arg(pseudoOf(me)), me, true);
            return roomAnswer(group, me);
        },
        true);

    route(
        "addParticipantsToChatroom", {{"chatroomID"}, {"players", Type::array}},
        [this](qint64 me, const QJsonObject& body) {
            ScriptedAnswer refusal;
            LocalChatRoom* room = administeredRoom(me, body.value("chatroomID").toString(), refusal);
            if (!room)
                return refusal;
            const auto players = knownPlayers(body.value("players"), refusal);
            if (!players || blockedAmong(me, *players, refusal))
                return refusal;
            // Players who are already members take no new place: with 98 members, a list of two
            // strangers and one member makes 100 and passes.
            const auto newcomers = std::count_if(players->cbegin(), players->cend(),
                                                 [room](qint64 id) { return !room->hasMember(id); });
            if (room->participants.size() + newcomers > kMaxMembers)
                return tooManyMembers();
            for (qint64 id : *players)
                if (!room->participants.contains(id)) {
                    // The player joins before the line is told, so that he is among the members it
                    // goes to. Appending at once also makes the test above skip a second mention
                    // of the same ID, which would otherwise add him twice.
                    room->participants.append(id);
                    // As a removal is told: the line also brings the room to the newcomer's list.
                    tellGroup(*room, QStringLiteral("%1 was added to the group.").arg(pseudoOf(id)), me);
                }
            return roomAnswer(*room, me);
        },
        true);

    route(
        "removeParticipantFromChatroom", {{"chatroomID"}, {"playerID", Type::integer}},
        [this](qint64 me, const QJsonObject& body) {
            ScriptedAnswer refusal;
            LocalChatRoom* room = administeredRoom(me, body.value("chatroomID").toString(), refusal);
            if (!room)
                return refusal;
            const qint64 target = body.value("playerID").toInteger();
            if (!room->hasMember(target))
                return refuse("MESSAGE_PLAYER_NOT_IN_CHATROOM", QStringLiteral("not in the chatroom"));
            // Asked while the target is still in the room, so a refusal changes nothing. The
            // target may be the caller himself; the same rule then holds for him.
            if (leavesNoAdministrator(*room, target))
                return refuse("MESSAGE_FORBIDDEN_LAST_ADMIN", QStringLiteral("last administrator"));
            // Members and administrators are kept apart, so both must lose the player; otherwise
            // the room would keep an administrator who is no member.
            room->participants.removeAll(target);
            room->administrators.remove(target);
            tellGroup(*room, QStringLiteral("%1 was removed from the group.").arg(pseudoOf(target)), me);
            // The target is no longer a participant when the line is told, so his sessions learn
            // of the removal through an event of their own.
            m_state.appendEventForPlayer(
                target,
                LocalServerState::event({{"CATEGORY", "CHAT"}, {"TYPE", "KICKED_FROM_CHATROOM", room->id}}));
            return roomAnswer(*room, me);
        },
        true);

    route(
        "addAdministrators", {{"chatroomID"}, {"players", Type::array}},
        [this](qint64 me, const QJsonObject& body) {
            ScriptedAnswer refusal;
            LocalChatRoom* room = administeredRoom(me, body.value("chatroomID").toString(), refusal);
            if (!room)
                return refusal;
            if (!onlyIntegers(body.value("players")) || body.value("players").toArray().size() > kMaxMembers)
                return notValid(QStringLiteral("players"));
            const QList<qint64> players = idsOf(body.value("players"));
            // The whole list is checked before anyone is promoted: with one member and one
            // stranger in it, neither becomes an administrator. This also keeps administrators a
            // subset of the participants.
            for (qint64 id : players)
                if (!room->hasMember(id))
                    return refuse("MESSAGE_PLAYER_NOT_IN_CHATROOM", QStringLiteral("not in the chatroom"));
            for (qint64 id : players)
                room->administrators.insert(id);
            // A change of rights writes no line in the group; the caller sees it in this answer.
            return roomAnswer(*room, me);
        },
        true);

    route(
        "removeAdministrator", {{"chatroomID"}, {"playerID", Type::integer}},
        [this](qint64 me, const QJsonObject& body) {
            ScriptedAnswer refusal;
            LocalChatRoom* room = administeredRoom(me, body.value("chatroomID").toString(), refusal);
            if (!room)
                return refusal;
            const qint64 target = body.value("playerID").toInteger();
            if (leavesNoAdministrator(*room, target))
                return refuse("MESSAGE_FORBIDDEN_LAST_ADMIN", QStringLiteral("last administrator"));
            // Only the right goes, the player stays a participant.
            room->administrators.remove(target);
            return roomAnswer(*room, me);
        },
        true);

    route(
        "setChatroomName", {{"name"}, {"chatroomID"}},
        [this](qint64 me, const QJsonObject& body) {
            ScriptedAnswer refusal;
            LocalChatRoom* room = administeredRoom(me, body.value("chatroomID").toString(), refusal);
            if (!room)
                return refusal;
            const QString name = body.value("name").toString().trimmed();
            if (!validName(name, kMaxName))
                return notValid(QStringLiteral("name"));
            // Compared after trimming, so sending the present name again, even with spaces around
            // it, succeeds without adding another line to the room.
            if (room->name == name)
                return result(true);
            room->name = name;
            // No event carries a room's name: the line tells the members' clients to read it again.
            tellGroup(*room, QStringLiteral("%1 renamed the group \"%2\".").arg(pseudoOf(me), name), me);
            return result(true);
        },
        true);

    route(
        "setChatroomImage", {{"imageID", Type::string, true}, {"chatroomID"}},
        [this](qint64 me, const QJsonObject& body) {
            ScriptedAnswer refusal;
            LocalChatRoom* room = administeredRoom(me, body.value("chatroomID").toString(), refusal);
            if (!room)
                return refusal;
            const std::optional<QString> imageID = optionalText(body, "imageID");
            if (!validID(imageID))
                return notValid(QStringLiteral("imageID"));
            // Two absent IDs are equal as well, so removing the picture of a group that has none
            // succeeds silently.
            if (room->imageID == imageID)
                return result(true);
            room->imageID = imageID;
            // As a new name: the line tells the members' clients to read the room again.
            tellGroup(*room,
                      (imageID ? QStringLiteral("%1 changed the group's picture.")
                               : QStringLiteral("%1 removed the group's picture."))
                          .arg(pseudoOf(me)),
                      me);
            return result(true);
        },
        true);

    route(
        "setAlertsForChatroom", {{"chatroomID"}, {"enabled", Type::boolean}},
        [this](qint64 me, const QJsonObject& body) {
            ScriptedAnswer refusal;
            // Any member may do this, not just an administrator, as the setting concerns only his
            // own alerts.
            LocalChatRoom* room = memberRoom(me, body.value("chatroomID").toString(), refusal);
            if (!room)
                return refusal;
            // The set holds the members who turned alerts off, so a member absent from it has them
            // on, and repeating a call changes nothing.
            if (body.value("enabled").toBool())
                room->muted.remove(me);
            else
                room->muted.insert(me);
            return result(true);
        },
        true);

    route(
        "leaveChatroom", {{"chatroomID"}},
        [this](qint64 me, const QJsonObject& body) {
            LocalChatStore& chat = m_state.chat();
            ScriptedAnswer refusal;
            LocalChatRoom* room = memberRoom(me, body.value("chatroomID").toString(), refusal);
            if (!room)
                return refusal;
            // Leaving a private room only hides it from the caller. Both players stay
            // participants, so the other keeps the room and its messages. It returns before the
            // administrator check, which is meant for groups.
            if (room->type == kSingle) {
                room->hiddenFor.insert(me);
                return result(true);
            }
            if (room->type != kGroup)
                return notValid(QStringLiteral("not a group"));
            if (leavesNoAdministrator(*room, me))
                return refuse("MESSAGE_FORBIDDEN_LAST_ADMIN", QStringLiteral("last administrator"));
            room->participants.removeAll(me);
            room->administrators.remove(me);
            if (room->participants.isEmpty()) {
                // The ID is copied because remove destroys the room that holds it; the room
                // pointer must not be used after that.
                const QString id = room->id;
                chat.rooms().remove(id);
            } else {
                // The one who left is not named as the maker of the change: he is no member any
                // more and needs no read mark.
                tellGroup(*room, QStringLiteral("%1 left the group.").arg(pseudoOf(me)));
            }
            return result(true);
        },
        true);

    // The players the account chats with, most recent rooms first, then its other friends; none
    // it blocked.
    route(
        "getSuggestedParticipants", {},
        [this](qint64 me, const QJsonObject&) {
            // Pointers into the store avoid copying whole rooms with their messages; they hold
            // because nothing here adds or removes a room.
            QList<const LocalChatRoom*> rooms;
            for (const LocalChatRoom& room : m_state.chat().rooms())
                if (room.isConversation() && m_state.chat().listedFor(room, me))
                    rooms.append(&room);
            // Rooms with equal dates fall back to their IDs, so the order is the same from call to
            // call.
            std::sort(rooms.begin(), rooms.end(), [](const LocalChatRoom* a, const LocalChatRoom* b) {
                return a->updateDate != b->updateDate ? a->updateDate > b->updateDate : a->id < b->id;
            });
            QList<qint64> seen;
            QJsonArray players;
            const auto add = [&](qint64 id) {
                // The first mention decides the place: a player met in two rooms stands where the
                // more recent one put him, and a friend already listed is not repeated.
                if (id == me || seen.contains(id) || m_state.relations().blocks(me, id))
                    return;
                if (const auto p = player(id)) {
                    seen.append(id);
                    players.append(*p);
                }
            };
            for (const LocalChatRoom* room : std::as_const(rooms))
                for (qint64 id : room->participants)
                    add(id);
            // Sorted by ID for a steady order, and added last so that friends without a listed
            // room follow the chat partners.
            QList<qint64> linked = m_state.relations().linkedTo(me);
            std::sort(linked.begin(), linked.end());
            for (qint64 id : std::as_const(linked))
                if (m_state.relations().mask(me, id) & LocalRelationStore::friends)
                    add(id);
            return ScriptedAnswer::data(QJsonObject{{"players", players}});
        },
        false);
}

} // namespace qv::local
