/*
 * Turns the chat's stored rooms and messages into the JSON one player may see, writes new messages
 * and hands them to the players concerned. Handlers registered through route() run for the player
 * behind the session; they find their room or message with the lookup helpers, which either return
 * a pointer or fill in a refusal. A new message goes through append(), which fixes its date and
 * ID, and then announce(), which queues an event for each recipient. Rooms and messages live in
 * the state's chat store, so the pointers and references passed around here point into it. Changes
 * reach the data file when the state is saved, in write() or after a route marked as changing.
 */
#include "services/LocalChatRoutes.h"

#include "core/GameServer.h"
#include "services/LocalChatAnswers.h"
#include "state/DealIds.h"
#include "state/LocalServerState.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace qv::local {

using namespace chatAnswers;

namespace {

const QString kMessage = QStringLiteral("message");
// Quotes are nested in the answers only this deep.
constexpr int kMaxQuoteDepth = 8;

} // namespace

// The server is the QObject parent and so deletes this object. The install calls come last because
// the handlers they register use the members set above.
LocalChatRoutes::LocalChatRoutes(GameServer& server, LocalServerState& state)
    : QObject(&server)
    , m_server(server)
    , m_state(state) {
    installReading();
    installSending();
    installGroups();
}

// The light form of a player's record, or nothing for an unknown ID; knownPlayers() also uses it
// as its test of existence.
std::optional<QJsonObject> LocalChatRoutes::player(qint64 playerID) const {
    if (const auto found = LocalPlayer::find(m_state, m_seeded, playerID))
        return found->lightJson();
    return std::nullopt;
}

qint64 LocalChatRoutes::unreadFor(qint64 playerID) const {
    return m_state.chat().unreadFor(playerID);
}

// The answer depends on the viewer, so it can't be built once and shared between recipients. A
// message counts as read for its author, and for others once their read mark has reached its date:
// with a mark of 500, a message dated 500 is read and one dated 501 is not.
QJsonObject LocalChatRoutes::messageJson(const LocalChatRoom& room, const LocalChatMessage& message,
                                         qint64 viewer, int depth) const {
    QJsonObject o{{"ID", message.id},
                  {"chatroomID", room.id},
                  {"date", message.date},
                  {"type", message.type},
                  {"read", message.authorID == viewer || message.date <= room.readUpTo.value(viewer, 0)}};
    // An author who can't be found leaves the key out; the message is still shown.
    if (const auto author = player(message.authorID))
        o.insert(QStringLiteral("author"), *author);
    const auto put = [&o](const char* key, const std::optional<QString>& value) {
        if (value)
            o.insert(QLatin1String(key), *value);
    };
    put("body", message.body);
    put("mediaID", message.mediaID);
    put("mediaSize", message.mediaSize);
    put("tempID", message.tempID);
    put("gameID", message.gameID);
    if (message.liveID)
        o.insert(QStringLiteral("liveID"), *message.liveID);
    // A message hidden from the viewer (a blocked author's) is not shown through a quote either.
    if (message.quotedID && depth < kMaxQuoteDepth)
        for (const LocalChatMessage& quoted : room.messages)
            if (quoted.id == *message.quotedID) {
                if (m_state.chat().hides(quoted, viewer))
                    break;
                o.insert(QStringLiteral("quotedMessage"), messageJson(room, quoted, viewer, depth + 1));
                break;
            }
    return o;
}

QJsonObject LocalChatRoutes::roomJson(const LocalChatRoom& room, qint64 viewer, bool withParticipants) const {
    QJsonArray admins;
    // A set has no fixed order, so the IDs are sorted to give the same answer for the same
    // administrators.
    QList<qint64> sortedAdmins(room.administrators.begin(), room.administrators.end());
    std::sort(sortedAdmins.begin(), sortedAdmins.end());
    for (qint64 id : sortedAdmins)
        admins.append(id);
    QJsonObject o{{"ID", room.id},
                  {"type", room.type},
                  {"updateDate", room.updateDate},
                  {"nbUnreadMessages", m_state.chat().unreadIn(room, viewer)},
                  {"muted", room.muted.contains(viewer)},
                  {"administrators", admins}};
    if (room.name)
        o.insert(QStringLiteral("name"), *room.name);
    // A tournament's room is named after its tournament, wherever it is listed.
    else if (const auto name =
                 room.tournamentID && m_tournamentName ? m_tournamentName(*room.tournamentID) : std::nullopt)
        o.insert(QStringLiteral("name"), *name);
    if (room.imageID)
        o.insert(QStringLiteral("imageID"), *room.imageID);
    if (room.nameTemplate)
        o.insert(QStringLiteral("nameTemplate"), *room.nameTemplate);
    // The last message is the last one this viewer is shown, so two members can get different
    // ones; the key is missing when there is none.
    if (const QList<const LocalChatMessage*> shown = m_state.chat().shownMessages(room, viewer);
        !shown.isEmpty())
        o.insert(QStringLiteral("lastMessage"), messageJson(room, *shown.last(), viewer));
    if (withParticipants) {
        QJsonArray members;
        for (qint64 id : room.participants)
            if (const auto p = player(id))
                members.append(*p);
        o.insert(QStringLiteral("participants"), members);
    }
    return o;
}

// Finds the player's own finished game of the deal a tournament room is about. A name template
// "deal_comment:3" gives deal 3, whose ID within the tournament is compared with the one in each
// game's record. A general room, a template without a number or a deal not yet finished gives
// nothing.
std::optional<QString> LocalChatRoutes::dealGameOf(const LocalChatRoom& room, qint64 playerID) const {
    static const QString kDealPrefix = QStringLiteral("deal_comment:");
    if (!room.tournamentID || !room.nameTemplate || !room.nameTemplate->startsWith(kDealPrefix))
        return std::nullopt;
    bool ok = false;
    const qint64 deal = room.nameTemplate->mid(kDealPrefix.size()).toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    const QString dealID = DealIds::of(*room.tournamentID, deal);
    for (const auto& game : m_state.games().gamesOf(playerID))
        if (game->finished && game->record.value(QLatin1String("dealIDstr")).toString() == dealID)
            return game->gameID;
    return std::nullopt;
}

// The returned reference points into the room's message list and holds only until that list
// changes. Use it rather than the message passed in, since the date and ID may have been set here.
LocalChatMessage& LocalChatRoutes::append(LocalChatRoom& room, LocalChatMessage message) {
    // Strictly rising dates keep "newest" and the read marks unambiguous.
    const qint64 last = room.messages.isEmpty() ? 0 : room.messages.last().date;
    // With a last date of 1000, a message stamped 1000 or 990 is stored as 1001; a later stamp is
    // kept.
    message.date = std::max(message.date, last + 1);
    message.roomID = room.id;
    room.makeRoomFor(message.body ? message.body->size() : 0);
    if (message.id.isEmpty())
        message.id = m_state.chat().nextMessageID();
    room.updateDate = message.date;
    // A new message brings a private room back to a member who left it.
    room.hiddenFor.clear();
    room.messages.append(std::move(message));
    return room.messages.last();
}

// Queues the message for everyone but its author. A live room goes to the sessions following it,
// whether or not their players are participants; other rooms go to the participants who may open
// the room and see the message. Either way messageWritten is emitted once, after the events are
// queued.
void LocalChatRoutes::announce(LocalChatRoom& room, const LocalChatMessage& message) {
    if (room.type == kLive) {
        // Without a followers callback nobody is sent the message, but the signal below still goes
        // out.
        const QStringList sessions = m_commentary.followers ? m_commentary.followers(room.id) : QStringList();
        for (const QString& session : sessions) {
            const std::optional<qint64> viewer = m_state.playerForSession(session);
            if (!viewer || *viewer == message.authorID)
                continue;
            const QString data = QString::fromUtf8(
                QJsonDocument(messageJson(room, message, *viewer)).toJson(QJsonDocument::Compact));
            m_state.appendEvent(session, LocalServerState::event({{"CATEGORY", "CHAT_MESSAGE", data}}));
        }
        Q_EMIT messageWritten(room.id, message.authorID);
        return;
    }
    for (qint64 member : room.participants) {
        if (member == message.authorID || !m_state.chat().opensTo(room, member) ||
            !m_state.chat().shows(room, message, member))
            continue;
        const QString data = QString::fromUtf8(
            QJsonDocument(messageJson(room, message, member)).toJson(QJsonDocument::Compact));
        m_state.appendEventForPlayer(member, LocalServerState::event({{"CATEGORY", "CHAT_MESSAGE", data}}));
        // His client lists the room from this message on, as the server does.
        if (!room.isConversation())
            room.listedTo.insert(member);
    }
    Q_EMIT messageWritten(room.id, message.authorID);
}

// Sends a message already stored once more, after a change to it. The player who made the change
// is skipped, not the author, who therefore hears of a change made by someone else. No
// messageWritten follows, as nothing new was written.
void LocalChatRoutes::announceChange(const LocalChatRoom& room, const LocalChatMessage& message,
                                     qint64 changedBy) {
    for (qint64 member : room.participants) {
        if (member == changedBy || !m_state.chat().opensTo(room, member) ||
            !m_state.chat().shows(room, message, member))
            continue;
        const QString data = QString::fromUtf8(
            QJsonDocument(messageJson(room, message, member)).toJson(QJsonDocument::Compact));
        m_state.appendEventForPlayer(member, LocalServerState::event({{"CATEGORY", "CHAT_MESSAGE", data}}));
    }
}

// Writes a text on behalf of a player without a request from him, and returns the new message's
// ID. An unknown room or an author who isn't a member gives nothing and changes nothing.
std::optional<QString> LocalChatRoutes::write(qint64 authorID, const QString& chatroomID,
                                              const QString& body) {
    LocalChatRoom* room = m_state.chat().room(chatroomID);
    if (!room || !room->hasMember(authorID))
        return std::nullopt;
    LocalChatMessage m;
    m.authorID = authorID;
    m.date = now();
    m.body = body;
    const LocalChatMessage& stored = append(*room, m);
    announce(*room, stored);
    const QString id = stored.id;
    m_state.chat().sweepPictures();
    m_state.save();
    return id;
}

// Seeding comes first, so that the lookup sees whatever it sets up for this player. An empty
// string means there is no private room with the robot.
QString LocalChatRoutes::robotChatOf(qint64 playerID) {
    seed(playerID);
    const LocalChatRoom* room = m_state.chat().privateRoom(playerID, kRobotNorth);
    return room ? room->id : QString();
}

// Wraps a handler so that it gets the player and the parsed body instead of the raw request. The
// session is resolved first, and the handler doesn't run when it belongs to no player.
void LocalChatRoutes::route(const char* endPoint, QList<Router::Param> params, Handler handler,
                            bool changes) {
    m_server.router().add({kMessage, QLatin1String(endPoint), Router::Guard::session, std::move(params),
                           [this, handler = std::move(handler), changes](const RecordedRequest& r) {
                               const std::optional<qint64> me = m_state.playerFor(r);
                               if (!me)
                                   return refuse("SESSION_INVALID_SESSION_ID",
                                                 QStringLiteral("unknown session"));
                               const ScriptedAnswer answer = handler(*me, r.json());
                               // The sweep and the save follow the handler so that they cover its
                               // changes; they run even when it answered with a refusal.
                               if (changes) {
                                   m_state.chat().sweepPictures();
                                   m_state.save();
                               }
                               return answer;
                           }});
}

// The refusal is written only when null is returned, so callers test the pointer first. An unknown
// room is told apart from one the player isn't in.
LocalChatRoom* LocalChatRoutes::memberRoom(qint64 me, const QString& id, ScriptedAnswer& refusal) {
    LocalChatRoom* room = m_state.chat().room(id);
    if (!room) {
        refusal = refuse("MESSAGE_UNKNOWN_CHATROOM", QStringLiteral("unknown chatroom"));
        return nullptr;
    }
    if (!room->hasMember(me)) {
        refusal = outsiderRefusal(*room);
        return nullptr;
    }
    return room;
}

// A live room can be read without being a member. Everything else, an unknown ID included, falls
// through to memberRoom() and its refusals.
const LocalChatRoom* LocalChatRoutes::readableRoom(qint64 me, const QString& id, ScriptedAnswer& refusal) {
    const LocalChatRoom* live = m_state.chat().room(id);
    return live && live->type == kLive ? live : memberRoom(me, id, refusal);
}

LocalChatRoom* LocalChatRoutes::administeredRoom(qint64 me, const QString& id, ScriptedAnswer& refusal) {
    LocalChatRoom* room = memberRoom(me, id, refusal);
    // A null room keeps the refusal memberRoom() gave. Being listed as an administrator counts
    // only in a group, not in a private, tournament or live room.
    if (room && (room->type != kGroup || !room->administrators.contains(me))) {
        refusal = notValid(QStringLiteral("not an administrator of a group"));
        return nullptr;
    }
    return room;
}

// Searches every message of every room, as the client gives only the message's ID. Both pointers
// are set or both are null, and they point into the store, so they must not be kept past a change
// to its lists.
std::pair<LocalChatRoom*, LocalChatMessage*> LocalChatRoutes::findMessage(qint64 me, const QString& id,
                                                                          ScriptedAnswer& refusal) {
    for (LocalChatRoom& room : m_state.chat().rooms())
        for (LocalChatMessage& m : room.messages)
            if (m.id == id) {
                if (!room.hasMember(me)) {
                    refusal = outsiderRefusal(room);
                    return {nullptr, nullptr};
                }
                return {&room, &m};
            }
    refusal = refuse("MESSAGE_UNKNOWN_MESSAGE", QStringLiteral("unknown message"));
    return {nullptr, nullptr};
}

// Builds a message from the request's body without storing it; room and ID are left for append()
// to fill in.
std::optional<LocalChatMessage> LocalChatRoutes::draft(qint64 me, const QJsonObject& body,
                                                       ScriptedAnswer& refusal) {
    LocalChatMessage m;
    m.authorID = me;
    m.date = now();
    m.body = optionalText(body, "body");
    m.mediaID = optionalText(body, "mediaID");
    m.mediaSize = optionalText(body, "mediaSize");
    m.tempID = optionalText(body, "tempID");
    // An empty string counts as absent, so a body of "" without a picture is refused below, while
    // the same body with a picture passes as a picture alone.
    if (m.body && m.body->isEmpty())
        m.body.reset();
    if (m.mediaID && m.mediaID->isEmpty())
        m.mediaID.reset();
    // The length is counted in code points: an emoji stored as two UTF-16 units counts as one
    // character.
    if ((!m.body && !m.mediaID) || (m.body && m.body->toUcs4().size() > kMaxBody) ||
        !validMediaSize(m.mediaSize) || !validID(m.mediaID) || !validID(m.tempID)) {
        refusal = notValid(QStringLiteral("empty or too long message"));
        return std::nullopt;
    }
    return m;
}

ScriptedAnswer LocalChatRoutes::roomAnswer(const LocalChatRoom& room, qint64 me) const {
    return ScriptedAnswer::data(QJsonObject{{"chatroom", roomJson(room, me, true)}});
}

// Accepts the list only if every ID in it belongs to a known player; one unknown ID refuses it
// whole. Repeats are dropped, so [5, 5, 7] gives 5 and 7, but they do count towards the size
// limit. A value that isn't an array reads as an empty list and is not refused.
std::optional<QList<qint64>> LocalChatRoutes::knownPlayers(const QJsonValue& value,
                                                           ScriptedAnswer& refusal) const {
    // No group holds more: a longer list is refused before it is read.
    if (!onlyIntegers(value) || value.toArray().size() > kMaxMembers) {
        refusal = notValid(QStringLiteral("players"));
        return std::nullopt;
    }
    const QList<qint64> ids = idsOf(value);
    for (qint64 id : ids)
        if (!player(id)) {
            refusal = refuse("PLAYER_NOT_EXISTING", QStringLiteral("unknown player"));
            return std::nullopt;
        }
    return ids;
}

// True means the caller must stop and return the refusal. The player's own ID may be in the list
// and is passed over.
bool LocalChatRoutes::blockedAmong(qint64 me, const QList<qint64>& players, ScriptedAnswer& refusal) const {
    for (qint64 id : players)
        if (id != me && m_state.chat().isBlocked(me, id)) {
            refusal = refuse("PLAYER_LINK_BLOCKED", QStringLiteral("blocked"));
            return true;
        }
    return false;
}

} // namespace qv::local
